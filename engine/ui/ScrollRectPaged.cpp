/*
 * Keeps the current page as an index and the scroll position as a fraction of pages, and derives
 * the content's offset from the latter. A drag writes the position directly; its release goes
 * through GoToPage, which starts a glide that Update advances. LateUpdate lays everything out
 * again each frame, so added, removed or resized pages find their place.
 */
#include "engine/ui/ScrollRectPaged.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace eng {

ML_REGISTER_COMPONENT(ScrollRectPaged);

void ScrollRectPaged::Reflect(Fields<ScrollRectPaged>& f) {
    f.Add("content", &ScrollRectPaged::content);
    f.Add("viewport", &ScrollRectPaged::viewport);
    f.Add("startPage", &ScrollRectPaged::startPage);
    f.Add("snapSeconds", &ScrollRectPaged::snapSeconds);
    f.Add("swipeFraction", &ScrollRectPaged::swipeFraction);
    f.Add("locked", &ScrollRectPaged::locked);
}

int ScrollRectPaged::PageCount() const {
    RectTransform* c = content.Get();
    if (!c)
        return 0;
    int n = 0;
    // The same test as in Layout, so a page index and its slot agree.
    for (auto& ch : c->gameObject->Children())
        n += ch->ActiveSelf() && !ch->IsDestroyed();
    return n;
}

int ScrollRectPaged::Clamp(int page) const {
    // With no pages the upper bound is held at 0, because std::clamp needs a low bound no greater
    // than the high one.
    return std::clamp(page, 0, std::max(0, PageCount() - 1));
}

float ScrollRectPaged::PageWidth() const {
    const GameObject* vp = viewport ? viewport->gameObject : gameObject;
    auto r = RectTransform::Resolve(vp);
    return r ? r->rect.w : 0;
}

void ScrollRectPaged::Awake() {
    // Pages are often made after this (by the panel that owns the view): keep the asked page.
    page_ = PageCount() > 0 ? Clamp(startPage) : std::max(0, startPage);
    position_ = float(page_);
    Layout();
}

void ScrollRectPaged::GoToPage(int page, bool animate) {
    page = Clamp(page);
    bool changed = page != page_;
    // The index changes when the glide starts, so CurrentPage names the destination while Position
    // is still on its way.
    page_ = page;
    // Ends a drag in progress: OnDrag and OnEndDrag then do nothing until a new drag begins.
    dragging_ = false;
    if (animate && snapSeconds > 0) {
        animating_ = true;
        // Starts from where the pages are now, so a released drag or an interrupted glide goes on
        // without a jump.
        animFrom_ = position_;
        animTo_ = float(page);
        animTime_ = 0;
    } else {
        animating_ = false;
        position_ = float(page);
    }
    Layout();
    if (changed)
        onPageChanged.Invoke(page_);
}

void ScrollRectPaged::SetStartPage(int page) {
    startPage = page;
    page_ = Clamp(page);
    position_ = float(page_);
    animating_ = dragging_ = false;
    Layout();
}

void ScrollRectPaged::Update() {
    if (!animating_)
        return;
    animTime_ += Time::unscaledDeltaTime;
    float t = Clamp01(animTime_ / snapSeconds);
    // Cubic ease-out, fast at first and slow at the end: halfway in time (t = 0.5) the glide has
    // covered 0.875 of the way.
    float eased = 1 - (1 - t) * (1 - t) * (1 - t);
    position_ = Lerp(animFrom_, animTo_, eased);
    if (t >= 1) {
        position_ = animTo_;
        animating_ = false;
    }
}

void ScrollRectPaged::LateUpdate() {
    // When pages vanish, the last one left becomes current without a report: page 4 with 3 pages
    // left becomes 2. With no pages at all the index is kept, so a page asked for before they
    // exist survives.
    if (int n = PageCount(); n > 0 && page_ >= n && !animating_ && !dragging_)
        position_ = float(page_ = n - 1);
    Layout();
}

void ScrollRectPaged::Layout() {
    RectTransform* c = content.Get();
    if (!c)
        return;
    float w = PageWidth();
    int n = 0;
    for (auto& ch : c->gameObject->Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyed())
            continue;
        auto* rt = ch->GetComponent<RectTransform>();
        // Without its own RectTransform a page would be stretched over the whole content instead
        // of one slot.
        if (!rt)
            rt = ch->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 0.5f};
        rt->sizeDelta = {w, 0};
        // At a width of 800 the third page starts at 1600, and position 1.5 shifts the content by
        // -1200.
        rt->anchoredPosition = {float(n) * w, 0};
        ++n;
    }
    c->anchorMin = {0, 0};
    c->anchorMax = {0, 1};
    c->pivot = {0, 0.5f};
    c->sizeDelta = {float(n) * w, 0};
    c->anchoredPosition = {-position_ * w, 0};
}

void ScrollRectPaged::OnBeginDrag(PointerEventData& e) {
    // The lock is tested only here, so a drag already under way can finish.
    if (locked || PageCount() == 0)
        return;
    dragging_ = true;
    animating_ = false;
    // OnDrag works from these two starting values rather than adding up steps, so no error builds
    // up.
    dragStartPosition_ = position_;
    dragStartScreen_ = e.position;
}

void ScrollRectPaged::OnDrag(PointerEventData& e) {
    if (!dragging_)
        return;
    const GameObject* vp = viewport ? viewport->gameObject : gameObject;
    auto r = RectTransform::Resolve(vp);
    if (!r || r->rect.w <= 0)
        return;
    // Finger travel in the viewport's own units, so scaled and rotated canvases behave alike.
    float dx = r->ScreenToLocal(e.position).x - r->ScreenToLocal(dragStartScreen_).x;
    // Moving right goes towards earlier pages: 200 units in a viewport 800 wide lead from 1 to
    // 0.75.
    float p = dragStartPosition_ - dx / r->rect.w;
    // Past the first and last page the pages follow at a third of the finger's speed.
    float last = float(std::max(0, PageCount() - 1));
    // With three pages, -0.6 becomes -0.2 and 2.6 becomes 2.2.
    if (p < 0)
        p /= 3;
    else if (p > last)
        p = last + (p - last) / 3;
    position_ = p;
    Layout();
}

void ScrollRectPaged::OnEndDrag(PointerEventData&) {
    if (!dragging_)
        return;
    dragging_ = false;
    float moved = position_ - float(page_);
    int target = page_;
    // With swipeFraction 0.15, a move of 0.4 gives one page on and 1.3 gives two. The cast cuts
    // towards zero, so the negative branch mirrors this one.
    if (moved > swipeFraction)
        target = page_ + 1 + int(moved - swipeFraction);
    else if (moved < -swipeFraction)
        target = page_ - 1 + int(moved + swipeFraction);
    // Called even when the target is the current page: that glide is the spring back, and it
    // reports nothing. GoToPage also clamps a target past either end.
    GoToPage(target, true);
}

} // namespace eng

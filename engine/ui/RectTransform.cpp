/*
 * Turns anchors, pivots and offsets into rectangles and screen matrices. Resolve climbs from an
 * object to its topmost enabled Canvas, then comes back down, letting Place compose one level at a
 * time. RectSize and SetSize go through Resolve too, so they work from the parents' present
 * fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

namespace eng {

ML_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(Fields<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin);
    f.Add("anchorMax", &RectTransform::anchorMax);
    f.Add("pivot", &RectTransform::pivot);
    f.Add("sizeDelta", &RectTransform::sizeDelta);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition);
}

Rect UIRect::ScreenBounds() const {
    Vec2 c[4] = {toScreen.Apply({rect.x, rect.y}), toScreen.Apply({rect.x + rect.w, rect.y}),
                 toScreen.Apply({rect.x + rect.w, rect.y + rect.h}),
                 toScreen.Apply({rect.x, rect.y + rect.h})};
    // Rotation can make any corner the outermost one, so all four take part in the minimum and
    // maximum.
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float UIRect::PixelScale() const {
    return std::sqrt(toScreen.c * toScreen.c + toScreen.d * toScreen.d);
}

UIRect RectTransform::Place(const UIRect& parent, const GameObject* child) {
    // Stands in for a missing RectTransform. Stretch leaves the pivot at its default 0.5, so such
    // an object turns and scales around its centre.
    static const RectTransform stretch = [] {
        RectTransform r;
        r.Stretch();
        return r;
    }();
    const RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt)
        rt = &stretch;
    const Rect& p = parent.rect;
    Vec2 lo{p.x + p.w * rt->anchorMin.x, p.y + p.h * rt->anchorMin.y};
    Vec2 hi{p.x + p.w * rt->anchorMax.x, p.y + p.h * rt->anchorMax.y};
    // With a parent 200 wide, anchors 0.25 and 0.75 and sizeDelta 10, span is 100 and size 110.
    // Equal anchors give span 0, so sizeDelta is then the size itself.
    Vec2 span = hi - lo;
    Vec2 size = span + rt->sizeDelta;
    const Transform& t = child->transform;
    Vec2 pivotPoint =
        lo + Vec2{span.x * rt->pivot.x, span.y * rt->pivot.y} + rt->anchoredPosition + t.localPosition.xy();
    UIRect out;
    out.toScreen = parent.toScreen * Mat3::TRS(pivotPoint, t.localRotation, t.localScale);
    // The pivot is the local origin: width 110 with pivot 0.5 runs from -55 to 55.
    out.rect = {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
    return out;
}

Canvas* RectTransform::RootCanvasOf(const GameObject* obj) {
    Canvas* root = nullptr;
    // The climb goes on after a match, so an outer canvas replaces a nested one.
    for (const GameObject* o = obj; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled())
            root = c;
    return root;
}

std::optional<UIRect> RectTransform::Resolve(const GameObject* obj) {
    if (!obj)
        return std::nullopt;
    Canvas* canvas = RootCanvasOf(obj);
    if (!canvas)
        return std::nullopt;
    std::vector<const GameObject*> chain;
    // The canvas's own object stays out of the chain because RootRect already stands for it;
    // resolving that object returns the root rectangle unchanged.
    for (const GameObject* o = obj; o && o != canvas->gameObject; o = o->Parent())
        chain.push_back(o);
    UIRect r = canvas->RootRect();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        r = Place(r, *it);
    return r;
}

Vec2 RectTransform::RectSize() const {
    if (auto r = Resolve(gameObject))
        return {r->rect.w, r->rect.h};
    return sizeDelta;
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 now = RectSize();
    // The anchor span does not depend on sizeDelta, so adding the difference is exact: at span 100
    // and sizeDelta 10, asking for 150 adds 40.
    sizeDelta += size - now;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

} // namespace eng

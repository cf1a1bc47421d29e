#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace eng {

/// A horizontal paged scroll view. Every active child of `content` is one page as wide and tall as
/// the viewport (the object's own rectangle unless `viewport` is set); the view lays the pages out
/// side by side itself. Dragging moves the pages with the finger; on release a drag beyond
/// swipeFraction of a page goes to the neighbouring page, a shorter one springs back. Moves glide
/// for snapSeconds of unscaled time, so the view works while the game is paused.
/// onPageChanged reports the new page index (from 0) whenever the current page changes by a
/// swipe, NextPage, PreviousPage or GoToPage; SetStartPage jumps without a report.
/// `locked` refuses swipes; the page buttons still move it.
class ScrollRectPaged : public Component,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    int startPage = 0;
    float snapSeconds = 0.25f;
    float swipeFraction = 0.15f;
    bool locked = false;

    UIEvent<int> onPageChanged;

    int CurrentPage() const { return page_; }
    int PageCount() const;
    /// Scroll position in pages (0 = first page centred); fractional while moving.
    float Position() const { return position_; }
    bool Moving() const { return dragging_ || animating_; }

    void NextPage() { GoToPage(page_ + 1); }
    void PreviousPage() { GoToPage(page_ - 1); }
    /// Glides (or jumps with animate false) to `page`, clamped to the pages there are.
    void GoToPage(int page, bool animate = true);
    /// Shows `page` at once and makes it current without a report.
    void SetStartPage(int page);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    static void Reflect(Fields<ScrollRectPaged>& f);

private:
    int Clamp(int page) const;
    float PageWidth() const;
    void Layout();
    int page_ = 0;
    float position_ = 0;
    bool dragging_ = false;
    float dragStartPosition_ = 0;
    Vec2 dragStartScreen_;
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
};

} // namespace eng

/*
 * Sends pointer events through the event system and checks which object receives them and how
 * buttons, sliders and paged scrolling react. At() takes points in canvas units from the screen
 * centre, so a panel at {0, 0} reaches half its size to each side. Picking finds the topmost
 * graphic that accepts the pointer; presses, drags and releases then go to the control that owns
 * it. The paged scroll tests share a fixture that records page changes and button clicks in the
 * order they happen.
 */
#include "tests/ui/UITestUtil.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRectPaged.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace eng;

TEST_F(UITest, TopmostGraphicGetsThePointerAndBlocksWhatLiesBelow) {
    // Back reaches 300 units from the centre and Front 100, so x = 250 hits Back alone and x = 400
    // hits nothing.
    Image* back = Panel("Back", canvas->gameObject, {0, 0}, {600, 600});
    Image* front = Panel("Front", canvas->gameObject, {0, 0}, {200, 200});
    Image* label = Panel("Label", front->gameObject, {0, 0}, {50, 50});
    label->raycastTarget = false;
    auto pick = [] { return EventSystem::Get().Pick(At(0, 0)); };

    EXPECT_EQ(pick(), front->gameObject); // later sibling on top; the label catches nothing
    EXPECT_EQ(EventSystem::Get().Pick(At(250, 0)), back->gameObject);
    EXPECT_EQ(EventSystem::Get().Pick(At(400, 0)), nullptr);

    // A canvas with a higher sorting order lies on top even though it came later... or earlier.
    auto* top = GameObject::New("Top")->AddComponent<Canvas>();
    Image* cover = Panel("Cover", top->gameObject, {0, 0}, {100, 100});
    // At -1 the new canvas lies under the first one although it was created later; at 5 it lies
    // above.
    top->sortingOrder = -1;
    EXPECT_EQ(pick(), front->gameObject);
    top->sortingOrder = 5;
    EXPECT_EQ(pick(), cover->gameObject);
    // Cover, Front and Back are hit; Label is left out because its raycastTarget is off.
    EXPECT_EQ(EventSystem::Get().RaycastAll(At(0, 0)).size(), 3u);

    // Groups that do not block, hidden objects and disabled graphics let the pointer through.
    top->gameObject->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(pick(), front->gameObject);
    front->gameObject->SetActive(false);
    EXPECT_EQ(pick(), back->gameObject);
    back->SetEnabled(false);
    EXPECT_EQ(pick(), nullptr);
}

TEST_F(UITest, AMaskHidesItsChildrenFromThePointerOutsideIt) {
    GameObject* view = Box("Viewport", canvas->gameObject, {0, 0}, {200, 200});
    view->AddComponent<RectMask>();
    Image* wide = Panel("Wide", view, {0, 0}, {800, 100});
    // Wide reaches 400 units to each side but the mask only 100: x = 50 is inside both, while x =
    // 300 is on the image and cut off by the mask.
    EXPECT_EQ(EventSystem::Get().Pick(At(50, 0)), wide->gameObject);
    EXPECT_EQ(EventSystem::Get().Pick(At(300, 0)), nullptr);
}

TEST_F(UITest, ButtonClicksOnlyOnATapThatEndsOnIt) {
    Image* img = Panel("okBtn", canvas->gameObject, {0, 0}, {300, 120});
    auto* btn = img->gameObject->AddComponent<Button>();
    // Taps on a child picture ("onObj") count for the button.
    Image* icon = Panel("onObj", img->gameObject, {100, 0}, {60, 60});
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // The icon spans x 70 to 130 and catches the pointer itself, so this click has to find its way
    // up to the parent's button.
    Tap(At(100, 0));
    EXPECT_EQ(clicks, 2);
    (void)icon;

    // Pressed: smaller and tinted; back to rest on release.
    Frame({InputEvent::PointerDown(At(0, 0))});
    EXPECT_TRUE(btn->IsPressed());
    EXPECT_LT(img->gameObject->transform.localScale.x, 1);
    EXPECT_EQ(img->stateTint, btn->pressedColor);
    // Dragging away and letting go elsewhere is no click.
    Frame({InputEvent::PointerMove(At(500, 500), true)});
    // The button reaches 150 by 60 units from the centre, so the release at (500, 500) is well
    // outside it. The press must still end, or the button would stay small and tinted.
    Frame({InputEvent::PointerUp(At(500, 500))});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(img->gameObject->transform.localScale, (Vec2{1, 1}));
    EXPECT_EQ(img->stateTint, btn->normalColor);
}

TEST_F(UITest, DisabledButtonsIgnoreTapsAndLookDisabled) {
    Image* img = Panel("skipBtn", canvas->gameObject, {0, 0}, {300, 120});
    auto* btn = img->gameObject->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    struct Case {
        const char* what;
        bool own, group;
        int clicks;
    };
    // The button's own flag and the group's flag must both be on; either one alone is enough to
    // refuse the tap.
    const Case cases[] = {{"interactable", true, true, 1},
                          {"own flag off", false, true, 0},
                          {"group above off", true, false, 0}};
    // The group sits on the canvas, above the button, so its flag has to be looked up through the
    // parents.
    auto* group = canvas->gameObject->AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        btn->interactable = c.own;
        group->interactable = c.group;
        Tap(At(0, 0));
        EXPECT_EQ(clicks, c.clicks);
        // The tint is read after the tap has ended: an accepting button is back at its normal
        // colour, a refusing one shows the disabled colour and never stays shrunk.
        EXPECT_EQ(img->stateTint, c.clicks ? btn->normalColor : btn->disabledColor);
        EXPECT_EQ(img->gameObject->transform.localScale, (Vec2{1, 1}));
    }
}

TEST_F(UITest, SliderFollowsPressAndDragAndReportsChanges) {
    GameObject* s = Box("Slider", canvas->gameObject, {0, 0}, {400, 40});
    s->AddComponent<Image>();
    GameObject* area = GameObject::New("Fill Area", s);
    GameObject* fill = GameObject::New("Fill", area);
    auto* slider = s->AddComponent<Slider>();
    slider->fillRect = fill->AddComponent<RectTransform>();
    fill->AddComponent<Image>();
    std::vector<float> reported;
    slider->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    Frames(1);

    // The track runs from -200 to 200, so the value is (-100 + 200) / 400 = 0.25, set by the press
    // itself before any drag.
    Frame({InputEvent::PointerDown(At(-100, 0))}); // a quarter along the 400-wide track
    EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
    // The moves pass 0.375, 0.5, 0.625 and 0.75; being 5 units off the centre line does not
    // matter.
    for (int i = 1; i <= 4; ++i)
        Frame({InputEvent::PointerMove(At(-100 + 50 * i, 5), true)});
    Frame({InputEvent::PointerMove(At(400, 0), true)}); // beyond the end: clamped
    Frame({InputEvent::PointerUp(At(400, 0))});
    EXPECT_FLOAT_EQ(slider->value, 1);
    ASSERT_GE(reported.size(), 3u);
    EXPECT_NEAR(reported[0], 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(reported.back(), 1);
    // The value is shown by moving the fill's right anchor, so a full slider has anchorMax.x at 1
    // and an empty one has a fill of zero width.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);

    size_t before = reported.size();
    slider->SetValue(1); // no change, no report
    // The value is clamped before it is stored, so -3 becomes 0 and counts as one change from 1.
    slider->SetValue(-3);
    EXPECT_FLOAT_EQ(slider->value, 0);
    EXPECT_EQ(reported.size(), before + 1);
    Frames(1);
    EXPECT_NEAR(RectTransform::Resolve(fill)->ScreenBounds().w, 0, 0.01f);
}

// Builds a viewport with three pages, each as wide as the 800-unit view and with one button in its
// middle. Page n is in view when the container's x is -800 * n.
class PagedScrollTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        GameObject* view = Box("scrollRect", canvas->gameObject, {0, 0}, {800, 600});
        view->AddComponent<Image>(); // catches swipes between buttons
        view->AddComponent<RectMask>();
        GameObject* content = GameObject::New("container", view);
        scroll = view->AddComponent<ScrollRectPaged>();
        scroll->content = content->AddComponent<RectTransform>();
        for (int i = 0; i < 3; ++i) {
            GameObject* page = GameObject::New("Page", content);
            auto* b = Panel("PageItem", page, {0, 0}, {200, 200})->gameObject->AddComponent<Button>();
            // The index is captured by value, so each button reports its own page rather than the
            // loop's last count.
            b->onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll->onPageChanged.AddListener([this](int p) { pages.push_back(p); });
        Frames(1);
    }
    // Half a second of frames gives the snap to a page time to finish before positions are read.
    void Settle() { Frames(30); }
    float ContentX() { return scroll->content->anchoredPosition.x; }

    ScrollRectPaged* scroll = nullptr;
    std::vector<int> pages, clicked;
};

TEST_F(PagedScrollTest, SwipesMoveOnePageAndReportIt) {
    Drag(At(200, 0), At(-120, 0)); // 40 % of the 800-wide page to the left
    Settle();
    EXPECT_EQ(scroll->CurrentPage(), 1);
    EXPECT_EQ(pages, (std::vector<int>{1}));
    EXPECT_NEAR(ContentX(), -800, 0.01f);
    EXPECT_TRUE(clicked.empty()); // the swipe started on a button but is no tap

    // The second page's button is now in the middle and takes taps; the first is masked away.
    Tap(At(0, 0));
    EXPECT_EQ(clicked, (std::vector<int>{1}));

    Drag(At(0, 0), At(40, 0)); // 5 %: springs back
    Settle();
    EXPECT_EQ(scroll->CurrentPage(), 1);
    // Springing back to the same page is no page change, so nothing new is reported.
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_NEAR(ContentX(), -800, 0.01f);

    Drag(At(-200, 0), At(200, 0)); // to the right: back to the first page
    Settle();
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

TEST_F(UITest, AStartPageSetBeforeThePagesExistIsKept) {
    GameObject* view = Box("scrollRect", canvas->gameObject, {0, 0}, {800, 600});
    view->SetActive(false);
    GameObject* content = GameObject::New("container", view);
    auto* scroll = view->AddComponent<ScrollRectPaged>();
    scroll->content = content->AddComponent<RectTransform>();
    // No page exists yet, so clamping the index at this point would turn it into 0; it has to wait
    // until the pages are there.
    scroll->startPage = 1;
    view->SetActive(true);
    for (int i = 0; i < 3; ++i)
        GameObject::New("Page", content);
    Frames(1);
    EXPECT_EQ(scroll->CurrentPage(), 1);
    EXPECT_NEAR(scroll->content->anchoredPosition.x, -800, 0.01f);
    // The view's left edge is at (1080 - 800) / 2 = 140, and the second page must sit exactly
    // there once the container has moved by -800.
    EXPECT_NEAR(RectTransform::Resolve(content->Child(1))->ScreenBounds().x, 140, 0.01f);
}

TEST_F(PagedScrollTest, PageButtonsClampStartPageIsSilentAndLockRefusesSwipes) {
    scroll->SetStartPage(2);
    Frames(1);
    EXPECT_EQ(scroll->CurrentPage(), 2);
    EXPECT_NEAR(ContentX(), -1600, 0.01f);
    EXPECT_TRUE(pages.empty());

    scroll->NextPage(); // already the last
    EXPECT_TRUE(pages.empty());
    // From page 2 the calls give 1, then 0, and the third stops at the first page without a
    // report. The reports are checked with no frame in between, so they come at the call and not
    // when the scroll arrives.
    scroll->PreviousPage();
    scroll->PreviousPage();
    scroll->PreviousPage();
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
    Time::timeScale = 0; // a paused game still scrolls
    Settle();
    EXPECT_NEAR(ContentX(), 0, 0.01f);

    scroll->locked = true;
    // Half a page is more than the 40 % that turned a page in the swipe test, so the lock alone
    // keeps the page at 0.
    Drag(At(200, 0), At(-200, 0));
    Settle();
    EXPECT_EQ(scroll->CurrentPage(), 0);
    EXPECT_EQ(pages.size(), 2u);
}

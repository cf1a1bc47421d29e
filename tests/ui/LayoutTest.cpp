/*
 * Lays out objects under the fixture's canvas and compares the resolved results with values worked
 * out by hand, in screen pixels with y growing upward from the bottom edge. The layout tests go
 * from anchors, sizes and scales through RectTransform::Resolve to ScreenBounds, on a 1080x1920
 * canvas until the scaler test sets other screen sizes. The text tests pass box and scale straight
 * to the fitting call, so they don't depend on the canvas scale. The rest check what sits on top
 * of the layout: finding texts and centres for automation, and setting colours and sprites by
 * object.
 */
#include "tests/ui/UITestUtil.h"

#include "engine/anim/PropertyBindings.h"
#include "engine/core/Automation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {
// Compares within a hundredth of a pixel. The checks are non-fatal, so one bad rect reports each
// side that is off; callers with a table add a SCOPED_TRACE to tell which case failed.
void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}
} // namespace

TEST_F(UITest, AnchorsPivotAndSizePlaceRectsInTheParent) {
    // Parent: 400x200 centred on the 1080x1920 canvas: spans x 340..740, y 860..1060.
    GameObject* parent = Box("Parent", canvas->gameObject, {0, 0}, {400, 200});
    struct Case {
        const char* what;
        // The anchors are fractions of the parent and span a box, sizeDelta is added to that box's
        // size, and pos moves the pivot from its anchor point.
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, pos;
        Rect screen;
    };
    // Top-right case: the anchor is the parent's corner (740, 1060), pos moves the pivot to (735,
    // 1055), and a pivot of 1,1 puts the whole 100x50 to its lower left, at (635, 1005). Inset
    // case: the anchors span 400x200, less 20 and 40 gives 380x160, still centred.
    const Case cases[] = {
        {"centre, centre pivot", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {490, 935, 100, 50}},
        {"centre, bottom-left pivot",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {10, 20},
         {550, 980, 100, 50}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-5, -5},
         {635, 1005, 100, 50}},
        {"stretch full with inset", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, {350, 880, 380, 160}},
        {"stretch horizontally, bottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {0, 0}, {340, 860, 400, 30}},
        {"half anchors", {0, 0}, {.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {340, 860, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = GameObject::New("Child", parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->anchoredPosition = c.pos;
        auto r = RectTransform::Resolve(o);
        // Stops the test before the dereference below if nothing was resolved.
        ASSERT_TRUE(r);
        ExpectRect(r->ScreenBounds(), c.screen);
        Destroy(o);
        Frames(1);
    }
}

TEST_F(UITest, ObjectsWithoutRectTransformFillTheirParentAndScaleAroundThePivot) {
    GameObject* parent = Box("Parent", canvas->gameObject, {100, 0}, {400, 200});
    GameObject* plain = GameObject::New("Plain", parent);
    ExpectRect(RectTransform::Resolve(plain)->ScreenBounds(), {440, 860, 400, 200});
    // Scale halves the rect around the parent's centre pivot; the world transform offset moves it.
    parent->transform.localScale = {0.5f, 0.5f};
    // The offset is not halved by the object's own scale: the centre goes from 640 to 650, and
    // half of the 200 width to its left gives x 550.
    parent->transform.localPosition = {10, 0, 0};
    ExpectRect(RectTransform::Resolve(plain)->ScreenBounds(), {550, 910, 200, 100});
    // Outside any canvas there is no layout at all.
    EXPECT_FALSE(RectTransform::Resolve(GameObject::New("Loose")));
}

TEST_F(UITest, ScalerMatchesWidthOrHeight) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio to 1080, match 1 the height ratio to 1920: 2340 / 1920 =
    // 1.21875. The last case tells how values between are blended: ratios 2 and 1 at 0.5 give
    // their geometric mean, 1.41421, where a plain average would give 1.5.
    const Case cases[] = {
        {1080, 1920, 0, 1},       {540, 960, 0, 0.5f},          {540, 960, 1, 0.5f},
        {1080, 2340, 0, 1},       {1080, 2340, 1, 1.21875f},    {1536, 2048, 1, 2048.0f / 1920},
        {1536, 2048, 0, 1.4222f}, {2160, 1920, 0.5f, 1.41421f},
    };
    auto* scaler = canvas->gameObject->AddComponent<CanvasScaler>();
    GameObject* full = GameObject::New("Full", canvas->gameObject);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::Set(c.w, c.h);
        // One scaler serves all cases, so both the screen and the match are set anew before the
        // scale is read.
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-3f);
        // The canvas always covers the whole screen whatever the scale.
        ExpectRect(RectTransform::Resolve(full)->ScreenBounds(), {0, 0, float(c.w), float(c.h)});
    }
}

TEST_F(UITest, AutomationReadsUITextsAndLocatesCentres) {
    GameObject* btn = Box("hintBtn", canvas->gameObject, {100, -200}, {300, 120});
    btn->AddComponent<Image>();
    // The hidden text is added ahead of the shown one, so a search that ignored the active state
    // would answer "Off".
    GameObject* off = GameObject::New("offObj", btn);
    off->AddComponent<Text>()->text = "Off";
    off->SetActive(false);
    GameObject* label = GameObject::New("Label", btn);
    label->AddComponent<Text>()->text = "Hint";

    EXPECT_EQ(Automation::TextOf(btn), "Hint"); // the first shown text below it
    // Asked for directly, an inactive object still gives its own text.
    EXPECT_EQ(Automation::TextOf(off), "Off");
    auto p = Automation::ScreenPointOf(btn);
    ASSERT_TRUE(p);
    // The canvas centre (540, 960) plus the button's offset (100, -200).
    EXPECT_NEAR(p->x, 640, 0.01f);
    EXPECT_NEAR(p->y, 760, 0.01f);
    EXPECT_FALSE(Automation::TextOf(GameObject::New("World")));
}

TEST_F(UITest, BestFitShrinksALongTextIntoItsBox) {
    GameObject* o = Box("Label", canvas->gameObject, {0, 0}, {300, 100});
    auto* t = o->AddComponent<Text>();
    t->text = "A rather long sentence that cannot fit at this size";
    t->fontSize = 80;
    EXPECT_EQ(t->FittedFontSize({300, 100}), 80); // best fit off: the size as authored
    t->bestFit = true;
    float fitted = t->FittedFontSize({300, 100});
    EXPECT_LT(fitted, 80);
    EXPECT_GE(fitted, t->minFontSize);
    Vec2 block = t->BlockSize(fitted, 300);
    EXPECT_LE(block.x, 300.5f);
    EXPECT_LE(block.y, 100.5f);
}

TEST_F(UITest, BestFitGivesTheLargestWholeSizeWhoseDrawnBlockFits) {
    // Measured as drawn, at the screen's pixel size: the chosen size fits, no larger whole size
    // below the authored one does, and a text that fits at some size never falls to the minimum.
    // The search guesses from the block's proportions, so the cases include blocks whose
    // proportions mislead: one long word, lines that wrap differently at each size, no wrapping.
    struct Case {
        const char* text;
        Vec2 box;
        float scale;
        bool wrap = true;
    };
    // Accented and other non-ASCII letters are UTF-8 bytes in hex escapes. An escape swallows
    // every hex digit after it, so where a letter a to f or a digit follows, split the literal.
    const Case cases[] = {
        {"Arrastra la llave correcta hasta la cerradura antes de que el tiempo se acabe", {620, 160}, 1},
        {"Arrastra la llave correcta hasta la cerradura antes de que el tiempo se acabe", {620, 160}, 0.5f},
        {"Faites glisser l'\xC3\xA9l\xC3\xA9phant jusqu'\xC3\xA0 la fen\xC3\xAAtre", {500, 120}, 0.5f},
        {"Ziehe die Gl\xC3\xBChbirne in die richtige Fassung, dann schau genau hin", {700, 140}, 1},
        {"Tap the \xF0\x9F\x8D\x8E that is not like the others, then the \xF0\x9F\x90\xB1", {480, 150}, 0.5f},
        {"AVAVAV Tomorrow WAVE Type Yo To LT. Va. Wa.", {260, 90}, 1},
        {"Geschwindigkeitsbegrenzung", {180, 300}, 0.5f},
        {"Mindloom", {250, 400}, 0.5f, false},
        {"Tap the odd one out before the time runs out", {900, 60}, 1, false},
        {"\xE6\x8A\x8A\xE9\x92\xA5\xE5\x8C\x99\xE6\x8B\x96\xE5\x88\xB0\xE6\xAD\xA3\xE7\xA1\xAE"
         "\xE7\x9A\x84\xE9\x94\x81\xE4\xB8\x8A",
         {300, 200},
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameObject* o = Box("Fit", canvas->gameObject, {0, 0}, c.box);
        auto* t = o->AddComponent<Text>();
        t->text = c.text;
        t->fontSize = 90;
        t->minFontSize = 10;
        t->bestFit = true;
        t->wrap = c.wrap;
        auto fits = [&](float size) {
            Vec2 b = t->BlockSize(size, c.box.x, c.scale);
            // The slack is half a screen pixel turned into canvas units: at scale 0.5 it is one
            // unit.
            return b.x <= c.box.x + 0.5f / c.scale && b.y <= c.box.y + 0.5f / c.scale;
        };
        float largest = 0;
        // Tries every whole size from the top down and stops at the first that fits, so the
        // expected answer owes nothing to the search being tested.
        for (int s = 90; s >= 10 && largest == 0; --s)
            largest = fits(float(s)) ? float(s) : 0;
        ASSERT_GT(largest, 0) << "the case must fit at some size";
        // If the authored 90 already fitted, the case would pass without any shrinking.
        ASSERT_LT(largest, 90) << "the case must need shrinking";
        EXPECT_EQ(t->FittedFontSize(c.box, c.scale), largest);
    }
}

TEST_F(UITest, TweensReachTheColourOfImagesAndGroups) {
    Image* img = Panel("Toast", canvas->gameObject, {0, 0}, {100, 100});
    auto access = PropertyBindings::FindColor(img->gameObject);
    ASSERT_TRUE(access);
    access->set({1, 0, 0, 0.5f});
    EXPECT_EQ(img->color, (Color{1, 0, 0, 0.5f}));
    GameObject* group = GameObject::New("Group", canvas->gameObject);
    auto* cg = group->AddComponent<CanvasGroup>();
    // A group has no colour of its own to compare; the alpha of the colour set here must arrive in
    // the group's alpha.
    access = PropertyBindings::FindColor(group);
    ASSERT_TRUE(access);
    access->set({1, 1, 1, 0.25f});
    EXPECT_FLOAT_EQ(cg->alpha, 0.25f);
    EXPECT_TRUE(PropertyBindings::SetSprite(img->gameObject, "shape:circle"));
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->kind, Sprite::Kind::Circle);
    // The group object carries no Image, so there is nothing to take the sprite and the call
    // reports failure.
    EXPECT_FALSE(PropertyBindings::SetSprite(group, "shape:circle"));
}

/*
 * Checks how camera, canvas and panels adapt to screens of different shape, and the sprite cycling
 * and end actions of AnimSP. The screen's height over width, rounded to two decimals, is the key
 * to a table of camera sizes; ratios missing from it get a computed size that keeps the whole play
 * area in view. The fitting components apply their results on awakening, so those tests build
 * objects inactive and switch them on last. Safe areas are passed in by hand because the desktop
 * reports the full view.
 */
#include "tests/ui/UITestUtil.h"

#include "engine/anim/OperationRegistry.h"
#include "engine/render/Camera.h"
#include "services/AdjustCamera.h"
#include "services/AdjustCanvas.h"
#include "services/AnimSP.h"
#include "services/AspectRatio.h"
#include "services/FixResolutionDevice.h"

using namespace eng;

TEST(ScreenFit, AspectRatioRoundsToTwoDecimalsHalfToEven) {
    struct Case {
        int w, h;
        float ratio;
    };
    // 2125 / 1000 is 2.125 exactly, so it shows the tie going to the even digit (2.12, not 2.13).
    const Case cases[] = {{1080, 1920, 1.78f}, {1080, 2340, 2.17f}, {1080, 2400, 2.22f}, {1536, 2048, 1.33f},
                          {800, 1000, 1.25f},  {1000, 2125, 2.12f}, {540, 960, 1.78f},   {0, 100, 0}};
    // Compared exactly, since the rounded ratio has to be usable as a table key. A width of 0
    // gives 0 instead of a division by zero.
    for (const Case& c : cases)
        EXPECT_EQ(AspectRatio::Of(c.w, c.h), c.ratio) << c.w << "x" << c.h;
}

TEST(ScreenFit, CameraSizeTable) {
    struct Case {
        float ratio;
        std::optional<float> size;
    };
    // The table matches whole entries and takes no nearest neighbour: 1.78 has a size, while 1.77
    // has none. Sizes do not simply grow with the ratio, as 2.0 gives 7.28 and 2.06 gives 7.26, so
    // they cannot be replaced by a formula without changing the view.
    const Case cases[] = {{1.25f, 6.06f}, {1.33f, 6.13f}, {1.5f, 6.16f},  {1.6f, 6.26f},  {1.67f, 6.33f},
                          {1.78f, 6.56f}, {2.0f, 7.28f},  {2.06f, 7.26f}, {2.11f, 7.25f}, {2.16f, 7.33f},
                          {2.17f, 7.33f}, {2.22f, {}},    {1.77f, {}},    {2.15f, {}},    {2.18f, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(AdjustCamera::OrthographicSizeFor(c.ratio), c.size) << c.ratio;
}

TEST(ScreenFit, ShapesOffTheTableSeeTheWholePlayArea) {
    // The 9:16 view at the table's size is the area levels are laid out in.
    const float halfWidth = 6.56f / 1.78f, halfHeight = 6.56f;
    for (float ratio : {1.4f, 1.77f, 1.9f, 2.12f, 2.15f, 2.18f, 2.22f, 2.33f}) {
        SCOPED_TRACE(ratio);
        // Guards the list itself: a ratio that gets a table entry would no longer test the
        // fallback.
        ASSERT_FALSE(AdjustCamera::OrthographicSizeFor(ratio));
        // The half width to keep is 6.56 / 1.78 = 3.685. At ratio 2.22 that needs a size of 3.685
        // * 2.22 = 8.18; at 1.4 it would need just 5.16, so the half height of 6.56 decides.
        float size = AdjustCamera::WholeAreaSize(ratio);
        EXPECT_GE(size / ratio, halfWidth - 1e-4f);
        EXPECT_GE(size, halfHeight - 1e-4f);
        // and no more than needed on the tighter axis
        EXPECT_TRUE(std::fabs(size / ratio - halfWidth) < 1e-3f || std::fabs(size - halfHeight) < 1e-3f);
    }
}

TEST_F(UITest, FittingComponentsActWhenTheyAwaken) {
    struct Case {
        int w, h;
        float size;
        float match;
    };
    const Case cases[] = {{1080, 1920, 6.56f, 0},
                          {1080, 2340, 7.33f, 0},
                          {1080, 2400, AdjustCamera::WholeAreaSize(2.22f), 0},
                          {1536, 2048, 6.13f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::Set(c.w, c.h);
        Time::targetFrameRate = 30;
        GameObject* camObj = GameObject::New("Main Camera");
        // Kept inactive so that AdjustCamera awakens after the camera and its starting size are in
        // place.
        camObj->SetActive(false);
        auto* cam = camObj->AddComponent<Camera>();
        // The starting size 5, the match 0.5 and the frame rate 30 all differ from the expected
        // results, so a component that does nothing fails.
        cam->orthographicSize = 5;
        camObj->AddComponent<AdjustCamera>();
        GameObject* ui = GameObject::New("UI");
        ui->SetActive(false);
        auto* scaler = ui->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = 0.5f;
        ui->AddComponent<AdjustCanvas>();
        camObj->SetActive(true);
        ui->SetActive(true);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_EQ(Time::targetFrameRate, 60);
        Destroy(camObj);
        Destroy(ui);
        Frames(1);
    }
}

TEST_F(UITest, SafeAreaMovesThePanelOnlyWhenShorterThanTheScreen) {
    Screen::Set(1080, 2340);
    GameObject* panel = Box("Panel", canvas->gameObject, {12, 34}, {1080, 300});
    auto* fix = panel->AddComponent<FixResolutionDevice>();
    auto* rt = panel->GetComponent<RectTransform>();
    EXPECT_EQ(fix->Panel.Get(), rt);
    // The desktop's safe area is the whole view: nothing moves, nothing is stored.
    Frames(2);
    EXPECT_EQ(rt->anchoredPosition, (Vec2{12, 34}));
    EXPECT_EQ(fix->LastSafeArea, (Rect{0, 0, 0, 0}));

    fix->ApplySafeArea({0, 0, 1080, 2280});
    // The area's x and y replace the panel's old position instead of being added to it, and y is
    // then lowered.
    EXPECT_EQ(rt->anchoredPosition, (Vec2{0, -150}));
    EXPECT_EQ(fix->LastSafeArea, (Rect{0, 0, 1080, 2280}));
    fix->OffsetYScale = 0.5f;
    fix->ApplySafeArea({10, 60, 1080, 2200});
    // With the scale at 0.5 the lowering of 150 becomes 75, so y = 60 - 75 = -15, while x is taken
    // straight from the area.
    EXPECT_EQ(rt->anchoredPosition, (Vec2{10, -15}));
    fix->ApplySafeArea({0, 0, 1080, 2340}); // full height: ignored
    EXPECT_EQ(rt->anchoredPosition, (Vec2{10, -15}));
    // An ignored area is not stored either; the last one applied stays on record.
    EXPECT_EQ(fix->LastSafeArea, (Rect{10, 60, 1080, 2200}));
}

TEST_F(UITest, AnimSPCyclesSpritesAndRunsItsFinishActionOnEveryEnd) {
    GameObject* o = GameObject::New("Home");
    auto* anim = o->AddComponent<AnimSP>();
    auto* sr = o->AddComponent<SpriteRenderer>();
    anim->sprite = sr;
    for (int i = 0; i < 3; ++i)
        anim->sprites.push_back(Sprite::MakeShape(Sprite::Kind::Rect, {float(10 + i), 10}));
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        // The index moves on before the sprite is shown, so from 0 the first call shows sprite 1,
        // and after the last one it wraps to 0.
        anim->ChangeSprite();
        shown.push_back(anim->currentSprite);
        EXPECT_EQ(sr->sprite, anim->sprites[size_t(anim->currentSprite)]);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    anim->sprites.clear();
    anim->ChangeSprite(); // nothing to show: no change, no crash
    EXPECT_EQ(anim->currentSprite, 1);

    int ends = 0;
    // Ending without an action must do nothing; it adds no run to the count checked below.
    anim->TriggerEnd(); // no action yet
    anim->SetAction([&] { ++ends; });
    GameObject* key = GameObject::New("keyObj", o);
    anim->keyObj = key;
    // Clip events reach the functions by name, as the animator calls them.
    EXPECT_EQ(OperationRegistry::Invoke(o, "AnimSP.TriggerEnd"), 1);
    EXPECT_EQ(OperationRegistry::Invoke(o, "AnimSP.Deactive"), 1);
    EXPECT_FALSE(key->ActiveSelf());
    key->SetActive(true);
    anim->HideObject();
    EXPECT_FALSE(key->ActiveSelf());
    // One run each from TriggerEnd, Deactive and HideObject, which shows that the action is not
    // used up by its first run.
    EXPECT_EQ(ends, 3); // kept after running
    anim->keyObj.Reset();
    anim->HideObject(); // without a key object the action still runs
    EXPECT_EQ(ends, 4);
}

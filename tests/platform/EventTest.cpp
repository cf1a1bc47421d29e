#include "engine/platform/EventTranslator.h"
#include "engine/platform/NativeEventInjector.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using Type = InputEvent::Type;
using Phase = NativeEventInjector::FingerPhase;

// A headless platform (1080x1920 unless asked) whose event pump sees the posted OS events.
class EventTest : public testing::Test {
protected:
    void Start(int w = 1080, int h = 1920) {
        PlatformOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        platform = Platform::Create(o);
        ASSERT_TRUE(platform);
        Poll(); // nothing left over from an earlier test
    }
    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> out;
        platform->PollEvents(out);
        return out;
    }
    std::vector<Type> Types(const std::vector<InputEvent>& evs) {
        std::vector<Type> t;
        for (auto& e : evs)
            t.push_back(e.type);
        return t;
    }
    std::unique_ptr<Platform> platform;
};

TEST_F(EventTest, MousePressMapsToGamePixelsWithYUp) {
    Start();
    NativeEventInjector::MouseButton(100, 200, true);
    NativeEventInjector::MouseMotion(150, 300, true);
    NativeEventInjector::MouseButton(150, 300, false);
    auto evs = Poll();
    ASSERT_EQ(Types(evs), (std::vector<Type>{Type::PointerDown, Type::PointerMove, Type::PointerUp}));
    EXPECT_EQ(evs[0].position, Vec2(100, 1720));
    EXPECT_TRUE(evs[1].pressed);
    EXPECT_EQ(evs[1].position, Vec2(150, 1620));
    EXPECT_EQ(evs[2].position, Vec2(150, 1620));
}

TEST_F(EventTest, TouchAndItsMouseMirrorGiveOneTap) {
    Start();
    // What SDL delivers for one finger tap on a touch screen: the touch and a copy as mouse.
    NativeEventInjector::Finger(Phase::Down, 1, 0.5f, 0.25f);
    NativeEventInjector::MouseButton(540, 480, true, /*fromTouch=*/true);
    NativeEventInjector::Finger(Phase::Motion, 1, 0.5f, 0.5f);
    NativeEventInjector::MouseMotion(540, 960, true, /*fromTouch=*/true);
    NativeEventInjector::Finger(Phase::Up, 1, 0.5f, 0.5f);
    NativeEventInjector::MouseButton(540, 960, false, /*fromTouch=*/true);
    // And for a mouse click with touch mirroring on: the click and a copy as touch.
    NativeEventInjector::MouseButton(100, 100, true);
    NativeEventInjector::Finger(Phase::Down, 0, 100 / 1080.0f, 100 / 1920.0f, /*fromMouse=*/true);
    NativeEventInjector::Finger(Phase::Up, 0, 100 / 1080.0f, 100 / 1920.0f, /*fromMouse=*/true);
    NativeEventInjector::MouseButton(100, 100, false);
    auto evs = Poll();
    ASSERT_EQ(Types(evs), (std::vector<Type>{Type::PointerDown, Type::PointerMove, Type::PointerUp,
                                             Type::PointerDown, Type::PointerUp}));
    EXPECT_EQ(evs[0].position, Vec2(540, 1440));
    EXPECT_EQ(evs[1].position, Vec2(540, 960));
}

TEST_F(EventTest, OnlyThePrimaryPointerCounts) {
    Start();
    NativeEventInjector::Finger(Phase::Down, 1, 0.1f, 0.1f);
    NativeEventInjector::Finger(Phase::Down, 2, 0.9f, 0.9f);   // second finger
    NativeEventInjector::Finger(Phase::Motion, 2, 0.8f, 0.8f); // its move
    NativeEventInjector::MouseButton(10, 10, true);            // a mouse while the finger holds it
    NativeEventInjector::MouseButton(10, 10, false);
    NativeEventInjector::Finger(Phase::Up, 2, 0.8f, 0.8f);
    NativeEventInjector::Finger(Phase::Up, 1, 0.1f, 0.1f);
    NativeEventInjector::MouseButton(10, 10, true, false, /*button=*/3); // right button
    auto evs = Poll();
    ASSERT_EQ(Types(evs), (std::vector<Type>{Type::PointerDown, Type::PointerUp}));
}

TEST_F(EventTest, PressesOnTheLetterboxBarsAreIgnored) {
    Start(1920, 1080);                                // view is 608 wide, from x 656
    NativeEventInjector::MouseButton(100, 500, true); // left bar
    NativeEventInjector::MouseButton(100, 500, false);
    NativeEventInjector::MouseButton(960, 540, true);
    NativeEventInjector::MouseMotion(1900, 540, true); // dragged out over the bar: still reported
    NativeEventInjector::MouseButton(1900, 540, false);
    auto evs = Poll();
    std::vector<InputEvent> pointer;
    for (auto& e : evs)
        if (e.type != Type::PointerMove || e.pressed)
            pointer.push_back(e);
    ASSERT_EQ(Types(pointer), (std::vector<Type>{Type::PointerDown, Type::PointerMove, Type::PointerUp}));
    EXPECT_EQ(pointer[0].position, Vec2(304, 540));
    EXPECT_EQ(pointer[2].position, Vec2(1244, 540));
}

TEST_F(EventTest, KeysByNameWithBackAsEscapeAndFullscreenKeysConsumed) {
    Start();
    NativeEventInjector::Key("Escape");
    NativeEventInjector::Key("AC Back");
    NativeEventInjector::Key("Return");
    NativeEventInjector::Key("Return", /*alt=*/true); // fullscreen toggle
    NativeEventInjector::Key("F11");                  // fullscreen toggle
    NativeEventInjector::Key("Space", false, /*repeat=*/true);
    NativeEventInjector::Key("A");
    NativeEventInjector::Quit();
    auto evs = Poll();
    ASSERT_EQ(evs.size(), 5u);
    EXPECT_EQ(evs[0].key, "Escape");
    EXPECT_EQ(evs[1].key, "Escape");
    EXPECT_EQ(evs[2].key, "Return");
    EXPECT_EQ(evs[3].key, "A");
    EXPECT_EQ(evs[4].type, Type::Quit);
}

TEST_F(EventTest, TheAppsComingsAndGoingsBecomeLifeCycleEvents) {
    Start();
    using L = NativeEventInjector::LifeCycle;
    for (L what : {L::FocusLost, L::Minimized, L::Restored, L::FocusGained, L::WillEnterBackground,
                   L::DidEnterForeground})
        NativeEventInjector::AppLifeCycle(what);
    EXPECT_EQ(Types(Poll()), (std::vector<Type>{Type::FocusLost, Type::Background, Type::Foreground,
                                                Type::FocusGained, Type::Background, Type::Foreground}));
}

TEST_F(EventTest, InjectedEventsFollowOsEventsUnchanged) {
    Start();
    platform->Inject(InputEvent::PointerDown({12.5f, 30}));
    NativeEventInjector::Key("Escape");
    auto evs = Poll();
    ASSERT_EQ(evs.size(), 2u);
    EXPECT_EQ(evs[0].key, "Escape");
    EXPECT_EQ(evs[1].type, Type::PointerDown);
    EXPECT_EQ(evs[1].position, Vec2(12.5f, 30));
    EXPECT_TRUE(Poll().empty());
}

TEST_F(EventTest, HiDpiWindowPointsScaleToOutputPixels) {
    Start();
    EventTranslator t;
    // A 540x960-point window drawn at 1080x1920 pixels.
    t.SetGeometry(GameView::Fit(1080, 1920), 540, 960);
    NativeEventInjector::MouseButton(270, 240, true);
    NativeEventInjector::Finger(Phase::Down, 1, 0.5f, 0.5f); // ignored: the mouse holds the pointer
    std::vector<InputEvent> out;
    t.Drain(out, {});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, Vec2(540, 1440));
}

TEST(WindowedPlatform, OpensAPortraitWindowOnTheDummyDriver) {
    PlatformOptions o; // 540x960 window
    auto p = Platform::Create(o);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->Headless());
    int w = 0, h = 0;
    p->WindowSize(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(p->View().width, 540);
    EXPECT_EQ(p->View().height, 960);
    // F11 and Alt+Enter switch fullscreen and are not passed on as keys.
    std::vector<InputEvent> evs;
    p->PollEvents(evs);
    NativeEventInjector::Key("F11");
    p->PollEvents(evs);
    EXPECT_TRUE(p->Fullscreen());
    bool resized = false;
    for (auto& e : evs) {
        EXPECT_NE(e.type, InputEvent::Type::KeyDown);
        resized = resized || (e.type == InputEvent::Type::Resize && e.width == p->View().width);
    }
    EXPECT_TRUE(resized);
    // The dummy display is landscape: the portrait view sits between bars.
    EXPECT_LT(p->View().width, p->View().outputWidth);
    NativeEventInjector::Key("Return", /*alt=*/true);
    p->PollEvents(evs);
    EXPECT_FALSE(p->Fullscreen());
    p->PollEvents(evs); // the window's size change arrives as an event
    p->WindowSize(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(p->View().width, 540);
    RenderDevice& d = p->Device();
    d.BeginFrame({0, 0, 1, 1});
    d.FillRect({0, 0, 100, 100}, {1, 0, 0, 1});
    Color bottomLeft = d.ReadPixel(10, 10), top = d.ReadPixel(10, 900);
    d.EndFrame();
    EXPECT_EQ(bottomLeft, Color(1, 0, 0, 1));
    EXPECT_EQ(top, Color(0, 0, 1, 1));
}

} // namespace
} // namespace eng

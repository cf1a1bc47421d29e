/*
 * Checks that touch relays turn a tap on their collider into a callback. Real pointer events go
 * through the world to the relay, and a counter or a list of indices records what came out. The
 * collider must sit under the tapped point, and the relay must be enabled.
 */
#include "../drag/DragTestUtil.h"

#include "engine/physics/BoxCollider2D.h"
#include "puzzles/play/Q10TouchController.h"
#include "puzzles/play/Q13TouchController.h"
#include "puzzles/play/Q16TouchController.h"

#include <vector>

using namespace eng;

class TapRelayTest : public DragWorldTest {
protected:
    GameObject* Tappable(const char* name, Vec2 at) {
        auto* o = GameObject::New(name);
        o->transform.localPosition = Vec3(at, 0);
        o->AddComponent<BoxCollider2D>();
        return o;
    }
    // Press and release come in separate frames at the same point, so the gesture is a tap and not
    // a drag.
    void Tap(Vec2 world) {
        Frame({InputEvent::PointerDown(Screen(world))});
        Frame({InputEvent::PointerUp(Screen(world))});
    }
};

TEST_F(TapRelayTest, IndexedRelaysReportTheirOwnIndexOnlyWhileEnabled) {
    std::vector<int> got;
    auto* a = Tappable("A", {-2, 0})->AddComponent<Q10TouchController>();
    auto* b = Tappable("B", {2, 0})->AddComponent<Q16TouchController>();
    a->index = 4;
    b->index = 7;
    a->SetCallback([&](int i) { got.push_back(i); });
    b->SetCallback([&](int i) { got.push_back(i); });
    Frame();

    // B is tapped first, so the expected 7, 4 follows the taps and not the order of creation.
    Tap({2, 0});
    Tap({-2, 0});
    Tap({0, 3}); // nothing there
    EXPECT_EQ(got, (std::vector<int>{7, 4}));

    got.clear();
    a->EnableTouch(false);
    b->EnableTouch(false);
    Tap({-2, 0});
    Tap({2, 0});
    EXPECT_TRUE(got.empty());

    // Only A is switched on again, showing that its callback survived being disabled.
    a->EnableTouch(true);
    Tap({-2, 0});
    EXPECT_EQ(got, (std::vector<int>{4}));
}

TEST_F(TapRelayTest, PlainRelayRunsItsCallbackAndATapWithoutOneIsHarmless) {
    auto* r = Tappable("R", {0, 0})->AddComponent<Q13TouchController>();
    Frame();
    Tap({0, 0}); // no callback yet

    int taps = 0;
    r->SetTapCallback([&] { ++taps; });
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(taps, 2);

    r->SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(taps, 2);
}

TEST_F(TapRelayTest, ACallbackMayReplaceItselfWhileRunning) {
    auto* r = Tappable("R", {0, 0})->AddComponent<Q13TouchController>();
    int first = 0, second = 0;
    r->SetTapCallback([&] {
        ++first;
        // The stored callback is replaced while it is still running. The new one takes over from
        // the next tap, so two taps count one each.
        r->SetTapCallback([&] { ++second; });
    });
    Frame();
    Tap({0, 0});
    Tap({0, 0});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

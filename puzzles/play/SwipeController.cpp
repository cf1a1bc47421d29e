/*
 * Turns pointer events and key presses into swipe directions and calls the listeners of that
 * direction. Update first checks that the level is uncovered, then walks through the frame's input
 * events: a press sets the start point, moves and the release go through CheckSwipe, and ReadKeys
 * comes last. Both ways end in Fire. tracking_ ties moves and releases to a press that began off
 * the UI.
 */
#include "puzzles/play/SwipeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <cmath>

ML_REGISTER_COMPONENT(SwipeController);

namespace {
/// The UI raycaster answers with this priority; the world's colliders come after it.
constexpr int kUiPriority = 0;

// Looks through all hits at the point, so a UI hit counts wherever it stands in the list.
bool OnUi(eng::Vec2 screen) {
    for (const eng::RaycastResult& r : eng::EventSystem::Get().RaycastAll(screen))
        if (r.raycasterPriority == kUiPriority)
            return true;
    return false;
}
} // namespace

void SwipeController::Reflect(eng::Fields<SwipeController>& f) {
    f.Add("detectSwipeOnlyAfterRelease", &SwipeController::detectSwipeOnlyAfterRelease);
    f.Add("SWIPE_THRESHOLD", &SwipeController::SWIPE_THRESHOLD);
}

void SwipeController::AddListenerToAll(const Listener& fn) {
    onSwipeUp.push_back(fn);
    onSwipeDown.push_back(fn);
    onSwipeLeft.push_back(fn);
    onSwipeRight.push_back(fn);
}

float SwipeController::VerticalMove() const {
    return std::fabs(fingerDown.y - fingerUp.y);
}

float SwipeController::HorizontalValMove() const {
    return std::fabs(fingerDown.x - fingerUp.x);
}

// Returns the member list itself, not a copy; Fire makes the copy before calling anyone.
const SwipeController::Listeners& SwipeController::ListenersOf(SwipeDirection d) const {
    switch (d) {
    case SwipeDirection::Left:
        return onSwipeLeft;
    case SwipeDirection::Right:
        return onSwipeRight;
    case SwipeDirection::Up:
        return onSwipeUp;
    default:
        return onSwipeDown;
    }
}

void SwipeController::Fire(const Listeners& listeners, SwipeDirection d) {
    // A copy: a listener may end the level, and with it this controller.
    Listeners copy = listeners;
    for (const Listener& fn : copy)
        if (fn)
            fn(d);
}

// The larger axis decides, and equal movement on both gives no swipe. With a threshold of 20,
// going from (100, 100) to (130, 110) gives h = 30 and v = 10, so Right fires and the next swipe
// is measured from (130, 110). One call fires at most one swipe, however long the movement.
void SwipeController::CheckSwipe() {
    float v = VerticalMove(), h = HorizontalValMove();
    if (v > SWIPE_THRESHOLD && v > h) {
        SwipeDirection d = fingerDown.y - fingerUp.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
        // The start moves up before the listeners run, so no member is needed after Fire.
        fingerUp = fingerDown;
        Fire(ListenersOf(d), d);
    } else if (h > SWIPE_THRESHOLD && h > v) {
        SwipeDirection d = fingerDown.x - fingerUp.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
        fingerUp = fingerDown;
        Fire(ListenersOf(d), d);
    }
}

bool SwipeController::Uncovered() const {
    if (eng::Time::timeScale <= 0 || !eng::EventSystem::Get().enabledInput)
        return false;
    eng::Camera* cam = eng::Camera::Main();
    // Without a main camera the object has no screen point to test, so it counts as uncovered.
    if (!cam)
        return true;
    return !OnUi(cam->WorldToScreenPoint(transform().Position()).xy());
}

void SwipeController::Update() {
    if (!Uncovered()) {
        // A panel came over the level: what the finger does now belongs to the panel.
        tracking_ = false;
        return;
    }
    for (const eng::InputEvent& e : eng::Input::Events()) {
        // Checked before each event, since a listener called for the previous one may have
        // switched this controller off.
        if (!enabled() || !gameObject->ActiveInHierarchy())
            return; // a listener ended the level
        switch (e.type) {
        case eng::InputEvent::Type::PointerDown:
            tracking_ = !OnUi(e.position);
            // Both points start at the press, so movement left from an earlier gesture cannot
            // count.
            fingerUp = fingerDown = e.position;
            break;
        case eng::InputEvent::Type::PointerMove:
            if (tracking_ && e.pressed && !detectSwipeOnlyAfterRelease) {
                fingerDown = e.position;
                CheckSwipe();
            }
            break;
        case eng::InputEvent::Type::PointerUp:
            if (tracking_) {
                tracking_ = false;
                // The release is measured too: it is the only check when
                // detectSwipeOnlyAfterRelease is set, and otherwise catches movement since the
                // last swipe.
                fingerDown = e.position;
                CheckSwipe();
            }
            break;
        default:
            break;
        }
    }
    if (enabled() && gameObject->ActiveInHierarchy())
        ReadKeys();
}

void SwipeController::ReadKeys() {
    struct Key {
        const char* name;
        SwipeDirection dir;
    };
    static constexpr Key kKeys[] = {
        {"Left", SwipeDirection::Left}, {"A", SwipeDirection::Left}, {"Right", SwipeDirection::Right},
        {"D", SwipeDirection::Right},   {"Up", SwipeDirection::Up},  {"W", SwipeDirection::Up},
        {"Down", SwipeDirection::Down}, {"S", SwipeDirection::Down},
    };
    for (const Key& k : kKeys) {
        if (!eng::Input::GetKeyDown(k.name))
            continue;
        Fire(ListenersOf(k.dir), k.dir);
        return; // one key a frame: two at once would be refused by a sliding player anyway
    }
}

void SwipeController::OnDisable() {
    tracking_ = false;
}

/*
 * Folds each frame's events into flags that game code can poll. BeginFrame rebuilds the event
 * list, keys and the down and up edges, while held, cancelled and position carry over until an
 * event or CancelPointer changes them.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

namespace {
struct State {
    std::vector<InputEvent> events;
    std::vector<std::string> keys;
    bool down = false, held = false, up = false;
    bool cancelled = false; ///< the press was called off; its lift is swallowed
    Vec2 position;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    State& s = S();
    s.events = events;
    s.keys.clear();
    // A press and release within one frame leave both edges true and held false, so a quick tap is
    // still seen.
    s.down = s.up = false;
    for (const InputEvent& e : events) {
        switch (e.type) {
        case InputEvent::Type::PointerDown:
            s.down = s.held = true;
            s.cancelled = false;
            s.position = e.position;
            break;
        case InputEvent::Type::PointerMove:
            s.position = e.position;
            break;
        case InputEvent::Type::PointerUp:
            // The lift of a cancelled press is not reported; the mark itself stays until the next
            // press clears it.
            s.up = !s.cancelled;
            s.held = false;
            s.position = e.position;
            break;
        case InputEvent::Type::KeyDown:
            s.keys.push_back(e.key == "AC Back" ? std::string("Escape") : e.key);
            break;
        default:
            break;
        }
    }
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().up;
}
Vec2 Input::MousePosition() {
    return S().position;
}
void Input::CancelPointer() {
    State& s = S();
    // With no button held there is no lift to swallow, and a release already reported this frame
    // stands.
    if (!s.held)
        return;
    s.held = s.down = false;
    s.cancelled = true;
}
bool Input::PointerCancelled() {
    return S().cancelled;
}
bool Input::GetKeyDown(const std::string& name) {
    auto& k = S().keys;
    return std::find(k.begin(), k.end(), name) != k.end();
}
// The reference shows the new contents after the next BeginFrame.
const std::vector<InputEvent>& Input::Events() {
    return S().events;
}
void Input::Reset() {
    S() = State{};
}

} // namespace eng

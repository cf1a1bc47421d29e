/*
 * Fills in SDL event records by hand and puts them on SDL's queue, where they wait until the
 * program polls for events. Each method starts from a zeroed event, sets the type and the fields
 * that go with it, and passes it to Push, which stamps the time and posts it. Only the event is
 * made: the state SDL itself keeps for the mouse, keyboard and window is not set here.
 */
#include "engine/platform/NativeEventInjector.h"

#include <SDL2/SDL.h>

namespace eng {

namespace {
// Differs from SDL_MOUSE_TOUCHID, so a finger sent with it does not pass for SDL's copy of a mouse
// press.
constexpr SDL_TouchID kTouchDevice = 7;

bool Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
    // error; the last two both become false.
    return SDL_PushEvent(&e) == 1;
}
} // namespace

bool NativeEventInjector::MouseButton(int x, int y, bool down, bool fromTouch, int button) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = Uint8(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool NativeEventInjector::MouseMotion(int x, int y, bool leftHeld, bool fromTouch) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    // xrel and yrel stay zero, so a handler can rely on the absolute position only.
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool NativeEventInjector::Finger(FingerPhase phase, int64_t fingerId, float x, float y, bool fromMouse) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down ? SDL_FINGERDOWN
             : phase == FingerPhase::Up ? SDL_FINGERUP
                                        : SDL_FINGERMOTION;
    e.tfinger.touchId = fromMouse ? SDL_MOUSE_TOUCHID : kTouchDevice;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase == FingerPhase::Up ? 0.0f : 1.0f;
    return Push(e);
}

bool NativeEventInjector::Key(const std::string& name, bool alt, bool repeat) {
    SDL_Keycode sym = SDL_GetKeyFromName(name.c_str());
    if (sym == SDLK_UNKNOWN)
        return false;
    SDL_Event e{};
    // Only the press is posted; no SDL_KEYUP follows.
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    // Derived from the key through the current keyboard layout, so both fields name the same key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    return Push(e);
}

bool NativeEventInjector::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

bool NativeEventInjector::WindowResized(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // SDL sends this one for size changes by the program as well as by the user, unlike
    // SDL_WINDOWEVENT_RESIZED. The new size travels only in data1 and data2.
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    return Push(e);
}

bool NativeEventInjector::AppLifeCycle(LifeCycle what) {
    SDL_Event e{};
    // The default suits the four window cases. The two mobile cases replace it, since SDL reports
    // those as event types of their own, without a window sub-event.
    e.type = SDL_WINDOWEVENT;
    switch (what) {
    case LifeCycle::Minimized:
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        break;
    case LifeCycle::Restored:
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        break;
    case LifeCycle::FocusLost:
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case LifeCycle::FocusGained:
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    case LifeCycle::WillEnterBackground:
        e.type = SDL_APP_WILLENTERBACKGROUND;
        break;
    case LifeCycle::DidEnterForeground:
        e.type = SDL_APP_DIDENTERFOREGROUND;
        break;
    }
    return Push(e);
}

} // namespace eng

/*
 * Folds SDL mouse, touch, key and window events into one stream of InputEvents with at most one
 * pointer down. Drain feeds queued events to Translate; a press goes through Press, which claims
 * `source_`, and later moves and releases are judged against that claim until a release gives it
 * back. Positions depend on the view and scale stored by SetGeometry, which must be refreshed
 * after OutputChanged. Window-level requests come back as an Action, not as an event.
 */
#include "engine/platform/EventTranslator.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace eng {

// The scale is output pixels per window point: 2000 pixels over 1000 points gives 2, so a mouse x
// of 300 becomes 600. A window size of zero falls back to 1 instead of dividing by zero.
void EventTranslator::SetGeometry(const GameView& view, int windowWidth, int windowHeight) {
    view_ = view;
    scaleX_ = windowWidth > 0 ? float(view.outputWidth) / float(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? float(view.outputHeight) / float(windowHeight) : 1.0f;
}

Vec2 EventTranslator::FromWindow(float wx, float wy) const {
    return view_.OutputToGame({wx * scaleX_, wy * scaleY_});
}

// SDL reports touches as fractions of the window, so they scale straight to output pixels: 0.25 of
// 1080 is 270.
Vec2 EventTranslator::FromNormalized(float nx, float ny) const {
    return view_.OutputToGame({nx * float(view_.outputWidth), ny * float(view_.outputHeight)});
}

void EventTranslator::Press(Source source, Vec2 p, std::vector<InputEvent>& out) {
    // A press on the letterbox bars is not a press on the game.
    if (source_ != Source::None || !view_.Contains(p))
        return;
    source_ = source;
    out.push_back(InputEvent::PointerDown(p));
}

EventTranslator::Action EventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        out.push_back(InputEvent::Quit());
        break;
    case SDL_WINDOWEVENT:
        // Visibility is not remembered, so a minimize followed by a hide gives two Background
        // events.
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Action::OutputChanged;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            out.push_back(InputEvent::Of(InputEvent::Type::Background));
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            out.push_back(InputEvent::Of(InputEvent::Type::Foreground));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back(InputEvent::Of(InputEvent::Type::FocusLost));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back(InputEvent::Of(InputEvent::Type::FocusGained));
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        out.push_back(InputEvent::Of(InputEvent::Type::Background));
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        out.push_back(InputEvent::Of(InputEvent::Type::Foreground));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            Press(Source::Mouse, FromWindow(float(e.button.x), float(e.button.y)), out);
        break;
    case SDL_MOUSEBUTTONUP:
        // Only a press that was accepted gets a release, so one refused on the bars ends silently.
        // The position is not checked, so a drag that ends on the bars still lets go.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            source_ == Source::Mouse) {
            source_ = Source::None;
            out.push_back(InputEvent::PointerUp(FromWindow(float(e.button.x), float(e.button.y))));
        }
        break;
    case SDL_MOUSEMOTION:
        // With no button held the move is sent as a hover (false). During a touch it is dropped,
        // so the mouse cannot pull the pointer away from the finger.
        if (e.motion.which != SDL_TOUCH_MOUSEID && source_ != Source::Finger)
            out.push_back(InputEvent::PointerMove(FromWindow(float(e.motion.x), float(e.motion.y)),
                                                  source_ == Source::Mouse));
        break;
    case SDL_FINGERDOWN:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID && source_ == Source::None) {
            Press(Source::Finger, FromNormalized(e.tfinger.x, e.tfinger.y), out);
            // Press may have refused the touch, so the ids are stored only once the claim is made.
            // Moves and releases must match both, which shuts out a second finger.
            if (source_ == Source::Finger) {
                touchId_ = e.tfinger.touchId;
                fingerId_ = e.tfinger.fingerId;
            }
        }
        break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (source_ == Source::Finger && e.tfinger.touchId == touchId_ && e.tfinger.fingerId == fingerId_) {
            Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERMOTION) {
                out.push_back(InputEvent::PointerMove(p, true));
            } else {
                source_ = Source::None;
                out.push_back(InputEvent::PointerUp(p));
            }
        }
        break;
    case SDL_KEYDOWN: {
        // Auto-repeat is dropped before the shortcuts, so holding F11 toggles once.
        if (e.key.repeat)
            break;
        SDL_Keycode sym = e.key.keysym.sym;
        // These shortcuts return before a KeyDown is made, so the game does not see them as keys.
        if (sym == SDLK_F11 ||
            ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
            return Action::ToggleFullscreen;
        // SDL gives an empty name for keys it has no name for; they are ignored.
        const char* name = SDL_GetKeyName(sym);
        if (!name || !*name)
            break;
        // Android's back button plays the part of Escape everywhere in the game.
        out.push_back(InputEvent::KeyDown(sym == SDLK_AC_BACK ? "Escape" : name));
        break;
    }
    default:
        break;
    }
    return Action::None;
}

void EventTranslator::Drain(std::vector<InputEvent>& out, const std::function<void(Action)>& onAction) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Action a = Translate(e, out);
        // Without a callback the request is dropped, but the queue is still emptied.
        if (a != Action::None && onAction)
            onAction(a);
    }
}

} // namespace eng

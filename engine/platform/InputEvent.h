#pragma once

#include "engine/core/Math.h"

#include <string>

namespace eng {

/// A platform-neutral input event. Pointer positions are game-view pixels with origin bottom-left,
/// y up; they may lie outside the view while a press that began inside is dragged out of it.
struct InputEvent {
    enum class Type {
        PointerDown, ///< primary pointer pressed (left mouse button or the first finger)
        PointerMove, ///< primary pointer moved; `pressed` tells whether it is held down
        PointerUp,   ///< primary pointer released (or the touch was cancelled)
        KeyDown,     ///< `key` holds the key's name: "Escape", "Return", "Space", "A", "F1", ...
        Quit,        ///< the user closed the window or the OS asked the program to stop
        Resize,      ///< the game view changed size; `width` and `height` are the new size
        /// Life cycle: the window was minimised (mobile: the app went to the background) or
        /// restored; it lost or gained the keyboard focus while staying visible.
        Background,
        Foreground,
        FocusLost,
        FocusGained,
    };
    Type type = Type::PointerMove;
    Vec2 position;
    bool pressed = false;
    std::string key;
    int width = 0, height = 0;

    static InputEvent PointerDown(Vec2 p) { return {Type::PointerDown, p, true, {}, 0, 0}; }
    static InputEvent PointerMove(Vec2 p, bool pressed) { return {Type::PointerMove, p, pressed, {}, 0, 0}; }
    static InputEvent PointerUp(Vec2 p) { return {Type::PointerUp, p, false, {}, 0, 0}; }
    static InputEvent KeyDown(std::string name) { return {Type::KeyDown, {}, false, std::move(name), 0, 0}; }
    static InputEvent Quit() { return {Type::Quit, {}, false, {}, 0, 0}; }
    static InputEvent Resize(int w, int h) { return {Type::Resize, {}, false, {}, w, h}; }
    static InputEvent Of(Type t) { return {t, {}, false, {}, 0, 0}; }
};

} // namespace eng

#pragma once

#include "engine/platform/GameView.h"
#include "engine/platform/InputEvent.h"

#include <cstdint>
#include <functional>
#include <vector>

union SDL_Event;

namespace eng {

/// Turns SDL events into platform-neutral events with one primary pointer. Mouse and touch are
/// unified: the left mouse button or the first finger is the pointer, and while one of them holds it
/// the other is ignored. SDL's synthetic mirror events (mouse made from touch, touch made from
/// mouse) are dropped so a tap never arrives twice.
class EventTranslator {
public:
    enum class Action {
        None,
        ToggleFullscreen, ///< F11 or Alt+Enter
        OutputChanged,    ///< the window changed size: the owner re-reads the output and calls SetGeometry
    };

    /// `windowWidth`/`windowHeight` are in the units SDL reports mouse positions in (window points);
    /// on HiDPI screens the output has more pixels than that.
    void SetGeometry(const GameView& view, int windowWidth, int windowHeight);
    const GameView& View() const { return view_; }

    /// Appends what `event` means to `out` and tells the owner about window-level requests.
    Action Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    /// Translates everything waiting in SDL's event queue, handing window-level requests to
    /// `onAction` as they come (so a resize is applied before the events after it).
    void Drain(std::vector<InputEvent>& out, const std::function<void(Action)>& onAction);

    /// True while the primary pointer is held by the mouse (the owner captures the mouse then).
    bool MouseHeld() const { return source_ == Source::Mouse; }
    bool PointerHeld() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };

    Vec2 FromWindow(float wx, float wy) const;
    Vec2 FromNormalized(float nx, float ny) const;
    void Press(Source source, Vec2 p, std::vector<InputEvent>& out);

    GameView view_ = GameView::Fit(1080, 1920);
    float scaleX_ = 1, scaleY_ = 1;
    Source source_ = Source::None;
    int64_t touchId_ = 0, fingerId_ = 0;
};

} // namespace eng

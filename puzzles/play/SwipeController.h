#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "puzzles/play/SwipeDirection.h"

#include <functional>
#include <vector>

/// Turns the primary pointer into four-way swipes: a movement of more than SWIPE_THRESHOLD pixels
/// along its larger axis is one swipe, measured from where the last swipe ended. The arrow keys and
/// W/A/S/D swipe too. A press that lands on the UI (a panel, the top bar) is no swipe, and while
/// the game is paused or a panel covers this object nothing is read; a gesture in progress is
/// dropped then.
class SwipeController : public eng::Component {
public:
    using Listener = std::function<void(SwipeDirection)>;
    using Listeners = std::vector<Listener>;

    /// Latest position of the swiping finger, screen pixels.
    eng::Vec2 fingerDown;
    /// Where the current swipe started: the press, then the end of each detected swipe.
    eng::Vec2 fingerUp;
    /// True: swipes only when the finger lifts; false: also while it moves.
    bool detectSwipeOnlyAfterRelease = false;
    /// Minimum movement along the swipe's axis, pixels; a swipe needs strictly more.
    float SWIPE_THRESHOLD = 20;
    Listeners onSwipeUp, onSwipeDown, onSwipeLeft, onSwipeRight;

    void CheckSwipe();
    float VerticalMove() const;
    float HorizontalValMove() const;

    /// Adds `fn` to the listeners of every direction.
    void AddListenerToAll(const Listener& fn);

    void Update() override;
    void OnDisable() override;
    static void Reflect(eng::Fields<SwipeController>& f);

private:
    const Listeners& ListenersOf(SwipeDirection d) const;
    static void Fire(const Listeners& listeners, SwipeDirection d);
    /// False while the game is paused or the UI lies over this object.
    bool Uncovered() const;
    void ReadKeys();

    bool tracking_ = false;
};

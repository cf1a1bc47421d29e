#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/Raycaster.h"
#include "engine/platform/InputEvent.h"

#include <vector>

namespace eng {

class GameObject;

/// Delivers the primary pointer's events to the topmost object under it: UI first, then 2D
/// colliders by sorting order. A press that moves further than the drag threshold becomes a drag
/// (begin, move, end on the object pressed); otherwise its release over the same object is a
/// click. Runs in the frame's pointer phase, after physics and before Update.
class EventSystem {
public:
    static EventSystem& Get();

    void AddRaycaster(Raycaster* r);
    void RemoveRaycaster(Raycaster* r);

    /// All hits under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen);
    /// Topmost object under a screen point (null when none).
    GameObject* Pick(Vec2 screen);

    /// Pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 10;
    /// False stops all pointer delivery (an advert covering the game).
    bool enabledInput = true;

    /// Handles one event (the pointer phase calls it for each event of the frame).
    void Process(const InputEvent& e);
    /// Object being pressed or dragged now, for tests and tools.
    GameObject* Pressed() const { return press_.Get(); }
    bool Dragging() const { return data_.dragging; }
    /// Calls off the press in progress, as when something opens over the scene: a drag gets its
    /// end with `cancelled` set, a press gets no click, the rest of the gesture (moves, the lift)
    /// reaches nobody, and polled input reads the button as up until the next press.
    void CancelGesture();
    void Reset();

private:
    EventSystem();
    void Down(Vec2 p);
    void Move(Vec2 p);
    void Up(Vec2 p);
    void Refresh();

    std::vector<Raycaster*> raycasters_;
    PointerEventData data_;
    Ref<GameObject> press_, drag_, click_, down_;
    bool pressed_ = false;
};

} // namespace eng

/*
 * Turns the frame's raw input events into calls on the handler interfaces that components
 * implement. The constructor hooks the pointer phase, which passes each event to Process, and
 * Process steps a press, move, release state machine held in pressed_ and data_. Down raycasts and
 * fixes the receiving objects for the whole gesture, so later moves go to them wherever the
 * pointer is. The same data_ is handed to each handler by reference, so a change one handler makes
 * is seen by the next.
 */
#include "engine/input/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

namespace {
/// The nearest object from `o` upwards with an enabled component implementing H.
template <class H> GameObject* HandlerOf(GameObject* o) {
    // A disabled component does not end the search: the walk goes on to its siblings and then to
    // the parents.
    for (; o; o = o->Parent())
        for (auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled())
                return o;
    return nullptr;
}

template <class H, class F> void Send(GameObject* o, F&& call) {
    if (!o || o->IsDestroyed())
        return;
    // A copy: a handler may add or remove components.
    auto comps = o->Components();
    // The enabled test runs just before each call, so a component switched off by an earlier
    // handler in this loop is skipped.
    for (auto& c : comps)
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled())
            call(*h);
}
} // namespace

EventSystem& EventSystem::Get() {
    static EventSystem es;
    return es;
}

// The hook is added when Get first builds the instance, so no events are delivered before that
// first call.
EventSystem::EventSystem() {
    Engine::Get().AddHook(Engine::Phase::Pointer, [this] {
        for (const InputEvent& e : Input::Events())
            Process(e);
    });
}

void EventSystem::AddRaycaster(Raycaster* r) {
    if (std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end())
        raycasters_.push_back(r);
}

void EventSystem::RemoveRaycaster(Raycaster* r) {
    raycasters_.erase(std::remove(raycasters_.begin(), raycasters_.end(), r), raycasters_.end());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<RaycastResult> hits;
    // Looping over a copy lets a raycaster register or unregister others while it is being asked.
    auto casters = raycasters_;
    for (Raycaster* r : casters) {
        // Marks where this raycaster's hits begin, so its priority is stamped on its own entries
        // alone.
        size_t from = hits.size();
        r->Raycast(screen, hits);
        for (size_t i = from; i < hits.size(); ++i)
            hits[i].raycasterPriority = r->Priority();
    }
    hits.erase(
        std::remove_if(hits.begin(), hits.end(),
                       [](const RaycastResult& h) { return !h.gameObject || h.gameObject->IsDestroyed(); }),
        hits.end());
    // A lower priority number wins outright: a priority 0 hit with sorting order 1 comes before a
    // priority 10 hit with order 50. Full ties keep the order in which they were reported.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.raycasterPriority != b.raycasterPriority)
            return a.raycasterPriority < b.raycasterPriority;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

GameObject* EventSystem::Pick(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::Process(const InputEvent& e) {
    switch (e.type) {
    case InputEvent::Type::PointerDown:
        if (enabledInput)
            Down(e.position);
        break;
    // Without a press in progress, as after CancelGesture, moves and releases are dropped.
    case InputEvent::Type::PointerMove:
        if (pressed_)
            Move(e.position);
        break;
    case InputEvent::Type::PointerUp:
        if (pressed_)
            Up(e.position);
        break;
    default:
        break;
    }
}

void EventSystem::Down(Vec2 p) {
    // A second press without a release between them first ends the old gesture at its last known
    // position.
    if (pressed_)
        Up(data_.position);
    pressed_ = true;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = p;
    auto hits = RaycastAll(p);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    data_.pointerCurrent = top;
    if (!hits.empty())
        data_.worldPosition = hits.front().worldPosition;
    // Each role is looked up separately and may land on a different object: a button inside a
    // draggable list takes the click while the list takes the drag.
    down_ = HandlerOf<IPointerDownHandler>(top);
    click_ = HandlerOf<IPointerClickHandler>(top);
    drag_ = HandlerOf<IDragHandler>(top);
    if (!drag_)
        drag_ = HandlerOf<IBeginDragHandler>(top);
    press_ = down_ ? down_.Get() : click_.Get();
    Refresh();
    Send<IPointerDownHandler>(down_.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(Vec2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    Refresh();
    // Distance is measured from the press point, not the last event. With a threshold of 10, a
    // press at (100,100) moved to (106,100) is 6 away and stays a press; at (106,108) it is
    // exactly 10 and the drag begins.
    if (!data_.dragging && drag_ && (p - data_.pressPosition).Length() >= dragThreshold) {
        data_.dragging = true;
        Send<IBeginDragHandler>(drag_.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    // Tested again rather than joined to the block above, because OnBeginDrag may call
    // CancelGesture, which clears the flag.
    if (data_.dragging)
        Send<IDragHandler>(drag_.Get(), [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Up(Vec2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    // Cleared before any handler runs, so a CancelGesture from inside one cannot send a second
    // OnEndDrag.
    pressed_ = false;
    auto hits = RaycastAll(p);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    data_.pointerCurrent = top;
    if (!hits.empty())
        data_.worldPosition = hits.front().worldPosition;
    Refresh();
    Send<IPointerUpHandler>(HandlerOf<IPointerUpHandler>(down_.Get()),
                            [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (data_.dragging) {
        Send<IEndDragHandler>(drag_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    } else if (click_ && HandlerOf<IPointerClickHandler>(top) == click_.Get()) {
        Send<IPointerClickHandler>(click_.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    data_.dragging = false;
    press_.Reset();
    drag_.Reset();
    click_.Reset();
    down_.Reset();
}

void EventSystem::CancelGesture() {
    // Comes before the pressed_ test, so polled input is called off even when no gesture is
    // tracked here.
    Input::CancelPointer();
    if (!pressed_)
        return;
    pressed_ = false;
    // The target is saved and the state cleared before the handler runs, so a nested cancel finds
    // nothing left to end.
    Ref<GameObject> drag = drag_;
    bool dragging = data_.dragging;
    data_.dragging = false;
    press_.Reset();
    drag_.Reset();
    click_.Reset();
    down_.Reset();
    if (dragging) {
        data_.cancelled = true;
        Send<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
        data_.cancelled = false;
    }
}

void EventSystem::Refresh() {
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
}

// Forgets the gesture without telling its handlers, unlike CancelGesture; registered raycasters
// stay.
void EventSystem::Reset() {
    pressed_ = false;
    data_ = PointerEventData{};
    press_.Reset();
    drag_.Reset();
    click_.Reset();
    down_.Reset();
}

} // namespace eng

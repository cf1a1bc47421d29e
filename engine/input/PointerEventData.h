#pragma once

#include "engine/core/Math.h"

namespace eng {

class GameObject;

/// The primary pointer as the event system sees it. Positions are game-view pixels, origin
/// bottom-left, y up.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;                           ///< movement since the last event
    GameObject* pointerPress = nullptr;   ///< object that got the press (or would get the click)
    GameObject* pointerDrag = nullptr;    ///< object that receives drag events
    GameObject* pointerCurrent = nullptr; ///< topmost object under the pointer now
    Vec2 worldPosition;                   ///< hit point of the topmost raycast, world units
    bool dragging = false;
    bool used = false;
    /// The gesture was called off (a panel or advert opened over it): the end-drag that follows is
    /// no drop, and handlers put things back as they were before the drag.
    bool cancelled = false;
};

/// Handlers a component implements to receive pointer events on its object. Events bubble up to
/// the nearest parent with a handler of that kind, as players expect from nested buttons.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

} // namespace eng

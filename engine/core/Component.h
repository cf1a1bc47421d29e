#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class GameObject;
class Transform;
class ComponentType;
class Collider2D;
struct Collision2D;

/// Base of every behaviour on a scene object.
///
/// Lifecycle, in this order (tested by a probe component in tests/core):
///  - Awake: once, when the object is first active in the hierarchy (even if the component is
///    disabled). For templates: after every object and field of the instance is in place.
///  - OnEnable: each time the component becomes enabled while its object is active.
///  - Start: once, before the component's first Update (at the next frame phase).
///  - every frame: FixedUpdate (0..n fixed steps of Time::fixedDeltaTime scaled time), then the
///    physics step with its contact and trigger reports, pointer events, Update, tweens, animators
///    and timers, LateUpdate, render, then deferred destroys.
///  - OnDisable: when it stops being enabled-and-active (also before OnDestroy).
///  - OnDestroy: once, when the object or component is really removed (end of frame), if it awoke.
/// Disabled components get no Update/FixedUpdate/LateUpdate and no pointer events; contact and
/// trigger reports still reach them (a locked piece keeps telling its level what it touches).
class Component;
void Destroy(Component* c);
void Destroy(GameObject* obj);

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;

    GameObject* gameObject = nullptr;
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    /// Registered type, or null for unregistered (code-only) components.
    const ComponentType* Type() const { return type_; }
    std::string TypeName() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the class leaves them out, so the world stops calling them: a
    // drawn line carries a collider per point, none of which has a per-frame call.
    virtual void FixedUpdate() { leftOut_ |= kLeavesFixedUpdate; }
    virtual void Update() { leftOut_ |= kLeavesUpdate; }
    virtual void LateUpdate() { leftOut_ |= kLeavesLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// The application went to the background (window minimised) or came back, and lost or
    /// gained the focus; delivered to every live component at the start of a frame.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    /// Solid contacts (both sides get them) and trigger overlaps, from the physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    std::shared_ptr<Component> SharedSelf() { return shared_from_this(); }

private:
    friend class GameObject;
    friend class World;
    friend class Template;
    friend void Destroy(Component*);
    friend void Destroy(GameObject*);
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    static constexpr uint8_t kLeavesFixedUpdate = 1, kLeavesUpdate = 2, kLeavesLateUpdate = 4;
    uint8_t leftOut_ = 0; ///< per-frame calls the class does not have, learnt at the first call
    bool live_ = false;   ///< OnEnable delivered, OnDisable not yet
    bool destroyed_ = false;
    const ComponentType* type_ = nullptr;
};

} // namespace eng

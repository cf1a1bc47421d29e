#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <optional>
#include <utility>
#include <vector>

class b2Body;

namespace eng {

class Collider2D;

/// Dynamic bodies fall and are pushed; kinematic ones move only by code (velocity, MovePosition or
/// the transform) and push dynamic ones; static ones never move by themselves.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
/// Force: continuous, applied over the next fixed step (newtons). Impulse: instant change of
/// momentum (newton seconds).
enum class ForceMode2D { Force = 0, Impulse = 1 };

/// Axes a dynamic body may not move or turn along, as bits.
enum class RigidbodyConstraints2D {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};

template <> struct EnumNames<RigidbodyConstraints2D> {
    static constexpr std::pair<const char*, RigidbodyConstraints2D> names[] = {
        {"None", RigidbodyConstraints2D::None},
        {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
        {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints2D::FreezeAll},
    };
};

template <> struct EnumNames<RigidbodyType2D> {
    static constexpr std::pair<const char*, RigidbodyType2D> names[] = {
        {"Dynamic", RigidbodyType2D::Dynamic},
        {"Kinematic", RigidbodyType2D::Kinematic},
        {"Static", RigidbodyType2D::Static},
    };
};

/// A 2D body. After each fixed step the object's transform follows the body; a transform changed
/// by game code (a drag, a tween) moves the body before the next step or query. Colliders on the
/// object and on children without a body of their own move with it. Values set while the object
/// is inactive are kept and applied when it becomes active. Units: world units, seconds, degrees.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    /// Mass in kilograms (dynamic bodies); the rotational inertia follows the shapes.
    float mass() const { return mass_; }
    void SetMass(float m);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    /// Linear and angular damping (drag), per second.
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    /// Keeps the body upright whatever hits it (the FreezeRotation constraint).
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    /// Frozen axes; a frozen position axis is held at its value from before each step.
    RigidbodyConstraints2D constraints() const;
    void SetConstraints(RigidbodyConstraints2D c);
    /// False takes the body and its colliders out of the simulation (contacts end, exits reported).
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    /// A kinematic body with this on also reports solid contacts with static and kinematic
    /// colliders (walls it is moved against by code); it still pushes nothing but dynamic bodies.
    bool useFullKinematicContacts() const { return useFullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool on) { useFullKinematicContacts_ = on; }

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Body position and rotation (degrees) as the simulation has them.
    Vec2 position() const;
    float rotation() const;

    /// An impulse changes the velocity by impulse / mass at once, also for a body made or shown this
    /// frame whose colliders are not attached yet.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Newton metres (Force) or their impulse, counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to `p` during the next fixed step, sweeping (so it pushes what it meets)
    /// instead of jumping there.
    void MovePosition(Vec2 p);
    void MoveRotation(float degrees);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    /// Colliders that sit on this body now.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<Rigidbody2D>& f);

private:
    friend class PhysicsWorld2D;
    friend class Collider2D;

    void ApplySettings();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None; ///< position bits (rotation: above)
    bool simulated_ = true;
    bool useFullKinematicContacts_ = false;
    Vec2 velocity_;             ///< kept while there is no body
    float angularVelocity_ = 0; ///< degrees per second, kept while there is no body
    bool startAsleep_ = false;

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    Vec2 syncedPos_; ///< pose last written to or read from the transform
    float syncedRot_ = 0;
    bool massDirty_ = false;
    std::optional<Vec2> movePosition_;
    std::optional<float> moveRotation_;
    Vec2 heldPosition_; ///< position before the step, for frozen axes
    Vec2 savedVelocity_;
    float savedAngular_ = 0;
};

} // namespace eng

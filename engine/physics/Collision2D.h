#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;

/// One point of a solid contact, as seen by the receiving object.
struct ContactPoint2D {
    Vec2 point;                          ///< world position
    Vec2 normal;                         ///< unit, points from the other collider towards the receiver
    float separation = 0;                ///< negative while the shapes overlap, world units
    Collider2D* collider = nullptr;      ///< the other object's collider
    Collider2D* otherCollider = nullptr; ///< the receiver's collider
};

/// A solid contact between two colliders, handed to OnCollisionEnter2D/Stay/Exit of both objects.
/// Naming follows the usual 2D-engine convention: `collider` and `gameObject` are the other side,
/// `otherCollider` is the receiver's own collider. Pointers stay valid for the call even when
/// the other side is being destroyed.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;      ///< body of `collider`, null for body-less colliders
    Rigidbody2D* otherRigidbody = nullptr; ///< body of `otherCollider`
    GameObject* gameObject = nullptr;      ///< object of `collider`
    std::vector<ContactPoint2D> contacts;  ///< empty in exit reports
    /// Velocity of the other side relative to the receiver at the contact, world units per second;
    /// for enter reports it is taken before the solver resolves the impact.
    Vec2 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace eng

#pragma once

#include "engine/core/Math.h"

#include <limits>
#include <vector>

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;

/// One hit of a ray or shape cast. Empty (collider null, false as bool) when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;         ///< on the collider's surface (the start point for casts that start inside)
    Vec2 normal;        ///< surface normal at `point`; minus the direction for casts that start inside
    Vec2 centroid;      ///< centre of the cast shape at the hit (the point itself for rays)
    float distance = 0; ///< world units along the direction
    float fraction = 0; ///< distance divided by the cast's length
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
};

/// Queries against the 2D world. Masks select layers by bit; the default skips "Ignore Raycast".
/// Queries hit triggers unless queriesHitTriggers is false, and a cast that starts inside a collider
/// hits it at distance 0. Results of the All forms are sorted: casts by distance, overlaps by z
/// (ties in creation order). Shapes that only touch count as overlapping.
class Physics2D {
public:
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);
    static constexpr unsigned kAllLayers = ~0u;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static inline bool queriesHitTriggers = true;

    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Brings bodies up to date with transforms moved by code (queries do it on their own).
    static void SyncTransforms();

    static Collider2D* OverlapPoint(Vec2 point, unsigned mask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, unsigned mask = kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius, unsigned mask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     unsigned mask = kDefaultRaycastLayers);
    /// A box of `size` turned by `angle` degrees around its centre.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, unsigned mask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  unsigned mask = kDefaultRaycastLayers);

    /// First hit along `direction` (any length, normalised here) within `distance`.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                unsigned mask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                                unsigned mask = kDefaultRaycastLayers);
    /// First hit on the segment from `start` to `end`.
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, unsigned mask = kDefaultRaycastLayers);
    /// A circle swept along `direction`. A zero direction only tests the start position.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                   unsigned mask = kDefaultRaycastLayers);
    static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance = kInfinity,
                                                   unsigned mask = kDefaultRaycastLayers);
    /// Colliders met by a 3D ray (such as a camera ray through a screen point), each at its own z,
    /// nearest first. `distance` is measured along the ray.
    static std::vector<RaycastHit2D> GetRayIntersectionAll(Vec3 origin, Vec3 direction,
                                                           float distance = kInfinity,
                                                           unsigned mask = kDefaultRaycastLayers);
    static RaycastHit2D GetRayIntersection(Vec3 origin, Vec3 direction, float distance = kInfinity,
                                           unsigned mask = kDefaultRaycastLayers);

private:
    static std::vector<RaycastHit2D> Cast(Vec2 origin, float radius, Vec2 direction, float distance,
                                          unsigned mask, bool firstOnly);
};

} // namespace eng

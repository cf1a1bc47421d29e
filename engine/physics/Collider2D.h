#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Bounds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

class b2Body;
class b2Fixture;

namespace eng {

class Rigidbody2D;

/// Base of the 2D colliders. A collider sits on the nearest Rigidbody2D of its object or its
/// parents; without one it sits on a static body of its own object that follows the object's
/// transform (so code, tweens and drags may move it). The transform's scale applies to the shape.
///
/// Changes made through the setters, and transform changes, reach the simulation at the next fixed
/// step or query. Disabling the collider or deactivating its object ends its contacts and reports
/// the exits at the next report point.
class Collider2D : public Component {
public:
    /// A shape in the frame of the body the collider sits on (internal to the physics layer).
    struct Shape {
        /// Up to 8 points kept inline: a long line rebuilds thousands of segments.
        class Points {
        public:
            Points() = default;
            Points(std::initializer_list<Vec2> l) {
                for (Vec2 p : l)
                    push_back(p);
            }
            Points& operator=(const std::vector<Vec2>& v) {
                n_ = 0;
                for (Vec2 p : v)
                    push_back(p);
                return *this;
            }
            void push_back(Vec2 p) {
                if (n_ < kMax)
                    v_[n_++] = p;
            }
            size_t size() const { return n_; }
            const Vec2& operator[](size_t i) const { return v_[i]; }
            const Vec2* begin() const { return v_.data(); }
            const Vec2* end() const { return v_.data() + n_; }
            bool operator==(const Points& o) const {
                return n_ == o.n_ && std::equal(begin(), end(), o.begin());
            }

        private:
            static constexpr size_t kMax = 8;
            std::array<Vec2, kMax> v_{};
            size_t n_ = 0;
        };
        enum class Kind { Circle, Polygon, Segment } kind = Kind::Circle;
        Points points;    ///< circle: centre; polygon: convex, counter-clockwise; segment: 2
        float radius = 0; ///< circle radius, or the rounding of a segment
        bool operator==(const Shape&) const = default;
    };

    ~Collider2D() override;

    /// Shift of the shape from the object's origin, in the object's local units.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 v);
    /// Triggers report overlaps (OnTrigger*) and never push anything.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on);
    /// Surface friction (0 = ice) and bounciness (0 = none, 1 = keeps its speed).
    float friction() const { return friction_; }
    void SetFriction(float v);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float v);

    /// The body the collider moves with, or null for body-less colliders.
    Rigidbody2D* attachedRigidbody() const;
    /// World-space box around the shape; empty (zero size at the origin) while the collider is
    /// disabled or its object inactive, as the usual engines answer.
    Bounds bounds() const;
    /// True when the world point lies in or on the shape (enabled colliders only).
    bool OverlapPoint(Vec2 worldPoint) const;
    /// True while the last fixed step found this collider touching or overlapping `other`.
    bool IsTouching(const Collider2D* other) const;
    /// Creation order number, unique for the run; orders reports and query results repeatably.
    uint32_t id() const { return id_; }
    /// True while the collider takes part in the simulation.
    bool IsAttached() const { return attached_; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Fields<Collider2D>& f);

protected:
    /// Appends the collider's shapes, with `toBody` mapping the object's local space (scale
    /// included) into the body frame.
    virtual void BuildShapes(const Mat3& toBody, std::vector<Shape>& out) const = 0;
    /// Appends only the shapes that points added since the last build make (after MarkGrown),
    /// with the same `toBody`; false when the collider cannot, and the whole list is built again.
    virtual bool BuildMoreShapes(const Mat3& toBody, std::vector<Shape>& out) const {
        (void)toBody;
        (void)out;
        return false;
    }
    /// Asks for the shapes to be built again (call after changing a shape field).
    void MarkDirty() {
        dirty_ = true;
        NoteMark();
    }
    /// Asks for the shapes of newly appended points only: a growing line costs the same per point
    /// however long it is.
    void MarkGrown() {
        grown_ = true;
        NoteMark();
    }

    /// Largest scale factor of a matrix (circles and roundings scale by it).
    static float MaxScale(const Mat3& m);

private:
    friend class PhysicsWorld2D;
    friend class Physics2D;

    Vec2 offset_;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    // Simulation state, owned by PhysicsWorld2D.
    uint32_t id_ = NextId();
    b2Body* body_ = nullptr;
    Rigidbody2D* rb_ = nullptr;
    GameObject* holder_ = nullptr;     ///< object whose static body carries us when there is no rb
    GameObject* parentSeen_ = nullptr; ///< parent at attach time: a new parent may mean a new body
    std::vector<b2Fixture*> fixtures_;
    std::vector<Shape> shapes_; ///< one per fixture, in the same order
    Mat3 toBody_;
    int layer_ = -1;
    int slot_ = -1; ///< index in the world's list of attached colliders
    bool attached_ = false;
    bool pending_ = false;
    bool dirty_ = false;
    bool grown_ = false;

    static uint32_t NextId();
    /// Slots of attached colliders marked since the world last synced, so it looks at those again
    /// and may skip the rest; past a bound, `marksOverflow_` says to look at all.
    void NoteMark() {
        if (slot_ < 0)
            return;
        if (marked_.size() < 1024)
            marked_.push_back(slot_);
        else
            marksOverflow_ = true;
    }
    static inline std::vector<int> marked_;
    static inline bool marksOverflow_ = false;
};

} // namespace eng

/*
 * Keeps a rigid body's settings in plain fields and mirrors them into a Box2D body while body_ is
 * set. Setters store the value first and then push it, so a setting made without a body stays in
 * the field. Motion getters read the live body when there is one and the fields or the transform
 * otherwise. Adding, removing, retyping and re-massing bodies go through PhysicsWorld2D. Angles
 * are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(Rigidbody2D);

namespace {
b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
/// NaN or infinity would spread through the solver into every transform it touches: refuse it.
bool Refuse(const char* what, std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) {
            Log::Error("Rigidbody2D.", what, ": not a finite value, ignored");
            return true;
        }
    return false;
}
} // namespace

void Rigidbody2D::Reflect(Fields<Rigidbody2D>& f) {
    f.Add("bodyType", &Rigidbody2D::bodyType_);
    f.Add("mass", &Rigidbody2D::mass_);
    f.Add("gravityScale", &Rigidbody2D::gravityScale_);
    f.Add("linearDrag", &Rigidbody2D::linearDrag_);
    f.Add("angularDrag", &Rigidbody2D::angularDrag_);
    f.Add("freezeRotation", &Rigidbody2D::freezeRotation_);
    f.Add("constraints", &Rigidbody2D::constraints_);
    f.Add("simulated", &Rigidbody2D::simulated_);
    f.Add("useFullKinematicContacts", &Rigidbody2D::useFullKinematicContacts_);
    f.Add("velocity", &Rigidbody2D::velocity_);
    f.Add("angularVelocity", &Rigidbody2D::angularVelocity_);
    f.Add("startAsleep", &Rigidbody2D::startAsleep_);
}

// The Alive() test matters at program exit, when the world may be torn down before the last
// components.
Rigidbody2D::~Rigidbody2D() {
    if (body_ && PhysicsWorld2D::Alive())
        PhysicsWorld2D::Get().BodyDisabled(this);
}

// Merges both ways of freezing rotation, since freezeRotation_ may be set while bit 4 of
// constraints_ is not: stored bits 1 with the flag on give 1 | 4 = 5.
RigidbodyConstraints2D Rigidbody2D::constraints() const {
    int bits = static_cast<int>(constraints_) | (freezeRotation_ ? 4 : 0);
    return static_cast<RigidbodyConstraints2D>(bits);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    // Rewrites bit 4 and keeps the low two bits, so c = 6 stays (6 & 3) | 4 = 6, and also brings
    // the flag and the body in line.
    SetFreezeRotation((static_cast<int>(c) & 4) != 0);
}

// Reflect exposes constraints_ as a bare member, so bit 4 can be set without SetConstraints having
// run; it is folded into the flag before the world takes the body.
void Rigidbody2D::OnEnable() {
    if (static_cast<int>(constraints_) & 4)
        freezeRotation_ = true;
    if (PhysicsWorld2D::Alive())
        PhysicsWorld2D::Get().BodyEnabled(this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld2D::Alive())
        PhysicsWorld2D::Get().BodyDisabled(this);
}

void Rigidbody2D::ApplySettings() {
    if (!body_)
        return;
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (t == bodyType_)
        return;
    // Stored before the call, because the world is handed only this object.
    bodyType_ = t;
    if (body_)
        PhysicsWorld2D::Get().BodyTypeChanged(this);
}

void Rigidbody2D::SetMass(float m) {
    if (Refuse("SetMass", {m}))
        return;
    // Zero and negative masses become 1e-4, which keeps the division by mass_ in AddForce away
    // from zero.
    mass_ = m > 1e-4f ? m : 1e-4f;
    if (body_)
        PhysicsWorld2D::Get().ApplyMass(this);
}

void Rigidbody2D::SetGravityScale(float s) {
    if (Refuse("SetGravityScale", {s}))
        return;
    gravityScale_ = s;
    ApplySettings();
}

void Rigidbody2D::SetLinearDrag(float d) {
    if (Refuse("SetLinearDrag", {d}))
        return;
    linearDrag_ = d;
    ApplySettings();
}

void Rigidbody2D::SetAngularDrag(float d) {
    if (Refuse("SetAngularDrag", {d}))
        return;
    angularDrag_ = d;
    ApplySettings();
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    constraints_ = static_cast<RigidbodyConstraints2D>((static_cast<int>(constraints_) & 3) | (on ? 4 : 0));
    // Box2D recomputes the mass from the fixtures when the fixed-rotation flag changes, so
    // ApplyMass has to come after ApplySettings.
    ApplySettings();
    if (body_)
        PhysicsWorld2D::Get().ApplyMass(this);
}

void Rigidbody2D::SetSimulated(bool on) {
    if (on == simulated_)
        return;
    simulated_ = on;
    if (!body_)
        return;
    // Leaving the simulation is a removal as far as contacts go; coming back re-creates them.
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.BodyDisabled(this);
    w.BodyEnabled(this);
}

// With a body the solver's value counts; velocity_ can lag behind it, as an impulse in AddForce
// changes only the body.
Vec2 Rigidbody2D::velocity() const {
    if (!body_)
        return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (Refuse("SetVelocity", {v.x, v.y}))
        return;
    velocity_ = v;
    if (body_) {
        // While a MovePosition target is set, the saved velocity takes the new value as well, so
        // the two do not disagree.
        body_->SetLinearVelocity(B2(v));
        if (movePosition_)
            savedVelocity_ = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float dps) {
    if (Refuse("SetAngularVelocity", {dps}))
        return;
    angularVelocity_ = dps;
    if (body_) {
        body_->SetAngularVelocity(dps * kDeg2Rad);
        if (moveRotation_)
            savedAngular_ = dps;
    }
}

// The body's position can differ from a transform moved by code until the next sync. With neither
// body nor object the result is zero.
Vec2 Rigidbody2D::position() const {
    if (!body_)
        return gameObject ? transform().Position().xy() : Vec2{};
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!body_)
        return gameObject ? transform().Rotation() : 0;
    return body_->GetAngle() * kRad2Deg;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (Refuse("AddForce", {force.x, force.y}))
        return;
    if (bodyType_ != RigidbodyType2D::Dynamic)
        return;
    if (mode == ForceMode2D::Impulse) {
        // By the body's set mass: a body made or shown this frame has no shapes (and so no mass
        // in the solver) until its colliders attach at the next step, and the impulse must not be lost.
        Vec2 dv = force * (1.0f / mass_);
        if (!body_) {
            velocity_ = velocity_ + dv;
            return;
        }
        // Box2D's SetLinearVelocity wakes a body only for a nonzero velocity, hence the explicit
        // wake.
        body_->SetAwake(true);
        body_->SetLinearVelocity(body_->GetLinearVelocity() + B2(dv));
        if (movePosition_)
            savedVelocity_ = savedVelocity_ + dv;
        return;
    }
    // A continuous force is gathered by Box2D for the next step, so without a body there is
    // nothing to hold it.
    if (body_)
        body_->ApplyForceToCenter(B2(force), true);
}

// The point p is in world space and sets the lever arm: a force of (0, 2) applied 3 units right of
// the centre of mass also gives a torque of 6.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 p, ForceMode2D mode) {
    if (Refuse("AddForceAtPosition", {force.x, force.y, p.x, p.y}))
        return;
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic)
        return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse(B2(force), B2(p), true);
    else
        body_->ApplyForce(B2(force), B2(p), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (Refuse("AddTorque", {torque}))
        return;
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic)
        return;
    // An impulse changes the spin at once, while a torque acts over the next step. Neither turns a
    // body with fixed rotation, whose inverse inertia is zero in Box2D.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 p) {
    if (Refuse("MovePosition", {p.x, p.y}))
        return;
    // Only records the target and leaves the body where it is; a later call replaces a target
    // still waiting.
    movePosition_ = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (Refuse("MoveRotation", {degrees}))
        return;
    moveRotation_ = degrees;
}

// Box2D also clears velocity and gathered forces when a body is put to sleep. Without a body the
// wish is kept in startAsleep_, which IsSleeping then reports.
void Rigidbody2D::Sleep() {
    if (body_)
        body_->SetAwake(false);
    else
        startAsleep_ = true;
}

void Rigidbody2D::WakeUp() {
    if (body_)
        body_->SetAwake(true);
    else
        startAsleep_ = false;
}

bool Rigidbody2D::IsSleeping() const {
    return body_ ? !body_->IsAwake() : startAsleep_;
}

} // namespace eng

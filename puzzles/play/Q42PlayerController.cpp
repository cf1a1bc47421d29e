#include "puzzles/play/Q42PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"

#include <algorithm>
#include <cmath>

ML_REGISTER_COMPONENT(Q42PlayerController);

namespace {
/// The layouts are built for one step a frame at this rate.
constexpr double kStepsPerSecond = 60;
/// A stalled frame moves at most this many steps, so a hitch cannot carry the player through a wall.
constexpr int kMaxStepsPerFrame = 3;
} // namespace

void Q42PlayerController::Reflect(eng::Fields<Q42PlayerController>& f) {
    f.Add("speed", &Q42PlayerController::speed);
    f.Add("smokeEff", &Q42PlayerController::smokeEff);
    f.Add("winEff", &Q42PlayerController::winEff);
    f.Add("idleSprite", &Q42PlayerController::idleSprite);
    f.Add("winSprite", &Q42PlayerController::winSprite);
    f.Add("loseSprite", &Q42PlayerController::loseSprite);
}

void Q42PlayerController::Start() {
    DragLevelKit::Show(idleSprite, true);
    DragLevelKit::Show(winSprite, false);
    DragLevelKit::Show(loseSprite, false);
}

void Q42PlayerController::Update() {
    if (!Sliding()) {
        pending_ = 0;
        return;
    }
    // Game time, not frames: a faster display slides no faster, and a paused game not at all.
    pending_ += eng::Time::deltaTime;
    const double step = 1.0 / kStepsPerSecond;
    int steps = 0;
    while (pending_ + 1e-6 >= step && steps < kMaxStepsPerFrame) {
        pending_ -= step;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame)
        pending_ = 0;
    if (steps == 0)
        return;
    eng::Vec3 p = transform().Position();
    p.x += velocity.x * speed * steps;
    p.y += velocity.y * speed * steps;
    transform().SetPosition(p);
}

SwipeDirection Q42PlayerController::Ahead(eng::Vec2 v) {
    if (v.x < 0)
        return SwipeDirection::Left;
    if (v.x > 0)
        return SwipeDirection::Right;
    if (v.y < 0)
        return SwipeDirection::Down;
    return SwipeDirection::Up;
}

void Q42PlayerController::MovePlayer(eng::Vec2 v) {
    if (Sliding() || v == lastVelocity)
        return;
    SwipeDirection ahead, behind;
    if (v.x < 0) {
        ahead = SwipeDirection::Left, behind = SwipeDirection::Right;
    } else if (v.x > 0) {
        ahead = SwipeDirection::Right, behind = SwipeDirection::Left;
    } else if (v.y < 0) {
        ahead = SwipeDirection::Down, behind = SwipeDirection::Up;
    } else if (v.y > 0) {
        ahead = SwipeDirection::Up, behind = SwipeDirection::Down;
    } else {
        return; // no direction
    }
    if (HasDirection(ahead))
        return;
    RemoveDirection(behind);
    lastVelocity = velocity = v;
    pending_ = 0;
    if (eng::ParticleSystem* smoke = smokeEff.Get()) {
        smoke->gameObject->SetActive(true);
        smoke->Play();
    }
}

void Q42PlayerController::StopMovement() {
    DragLevelKit::Sound(AudioType::Connect);
    velocity = {0, 0};
    if (eng::ParticleSystem* smoke = smokeEff.Get())
        smoke->Stop();
}

void Q42PlayerController::StopAt(const eng::Collision2D& c) {
    eng::Collider2D* own = DragLevelKit::ColliderOf(this);
    if (own && c.collider) {
        eng::Bounds me = own->bounds(), wall = c.collider->bounds();
        eng::Vec3 p = transform().Position();
        float shift = 0;
        if (velocity.x > 0)
            shift = wall.min().x - me.max().x;
        else if (velocity.x < 0)
            shift = wall.max().x - me.min().x;
        else if (velocity.y > 0)
            shift = wall.min().y - me.max().y;
        else
            shift = wall.max().y - me.min().y;
        // Only back out of the wall, never jump towards or through it.
        if (shift * (velocity.x + velocity.y) < 0 && std::fabs(shift) <= 2 * speed * kMaxStepsPerFrame) {
            if (velocity.x != 0)
                p.x += shift;
            else
                p.y += shift;
            transform().SetPosition(p);
        }
    }
    StopMovement();
}

void Q42PlayerController::AddDirection(SwipeDirection d) {
    if (!HasDirection(d))
        collisionDirections.push_back(d);
}

void Q42PlayerController::RemoveDirection(SwipeDirection d) {
    std::erase(collisionDirections, d);
}

bool Q42PlayerController::HasDirection(SwipeDirection d) const {
    return std::find(collisionDirections.begin(), collisionDirections.end(), d) != collisionDirections.end();
}

void Q42PlayerController::OnCollisionEnter2D(const eng::Collision2D& c) {
    // A corner or a slanted touch gives one point: only a flush wall counts.
    if (c.contactCount() < 2)
        return;
    eng::Vec2 c0 = c.contacts[0].point, c1 = c.contacts[1].point;
    eng::Vec2 p = transform().Position().xy();
    if (velocity.y == 0 && velocity.x != 0) {
        // Both points above or both below: the wall runs along the path.
        if ((c0.y - p.y) * (c1.y - p.y) > 0)
            AddDirection(c0.y < p.y ? SwipeDirection::Down : SwipeDirection::Up);
        else {
            AddDirection(velocity.x > 0 ? SwipeDirection::Right : SwipeDirection::Left);
            StopAt(c);
        }
    } else if (velocity.y != 0) {
        if ((c0.x - p.x) * (c1.x - p.x) > 0)
            AddDirection(c0.x < p.x ? SwipeDirection::Left : SwipeDirection::Right);
        else {
            AddDirection(velocity.y > 0 ? SwipeDirection::Up : SwipeDirection::Down);
            StopAt(c);
        }
    } else {
        StopMovement();
    }
}

void Q42PlayerController::OnCollisionStay2D(const eng::Collision2D& c) {
    if (c.contactCount() < 2)
        return;
    // A wall that still touches keeps its side blocked, even when another wall on that side has
    // just been left behind; and a slide that meets one already touching ends there.
    eng::Vec2 n = c.contacts[0].normal; // from the wall towards the player
    SwipeDirection side = std::fabs(n.x) >= std::fabs(n.y)
                              ? (n.x > 0 ? SwipeDirection::Left : SwipeDirection::Right)
                              : (n.y > 0 ? SwipeDirection::Down : SwipeDirection::Up);
    AddDirection(side);
    if (Sliding() && side == Ahead(velocity))
        StopAt(c);
}

void Q42PlayerController::OnCollisionExit2D(const eng::Collision2D& c) {
    if (!Sliding() || !c.gameObject)
        return;
    eng::Vec2 o = c.gameObject->transform.Position().xy();
    eng::Vec2 p = transform().Position().xy();
    if (o.x < p.x)
        RemoveDirection(SwipeDirection::Left);
    if (o.x > p.x)
        RemoveDirection(SwipeDirection::Right);
    if (o.y < p.y)
        RemoveDirection(SwipeDirection::Down);
    if (o.y > p.y)
        RemoveDirection(SwipeDirection::Up);
}

void Q42PlayerController::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!triggerCallback)
        return;
    TriggerCallback cb = triggerCallback;
    cb(other);
}

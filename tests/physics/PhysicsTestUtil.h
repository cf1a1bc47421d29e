/*
 * Gives physics tests an empty world to start from and a recorder for contact callbacks. SetUp
 * clears the world, clock, physics world and logged errors; a test then builds objects with Box,
 * advances them with Steps and reads what each object's Probe wrote down. World, clock and log are
 * shared by the whole process, so TearDown clears the simulation state again for whichever test
 * runs next.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Records every contact report its object receives, as "Kind:otherObjectName".
class Probe : public eng::Component {
public:
    std::vector<std::string> log;
    std::vector<eng::Collision2D> collisions; ///< enter reports, as received
    std::function<void(const std::string& kind, eng::Collider2D* other)> onReport;

    // The copy is stored before Note runs, so onReport can already read this report as
    // collisions.back().
    void OnCollisionEnter2D(const eng::Collision2D& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionStay2D(const eng::Collision2D& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit2D(const eng::Collision2D& c) override { Note("CollisionExit", c.collider); }
    void OnTriggerEnter2D(eng::Collider2D* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay2D(eng::Collider2D* o) override { Note("TriggerStay", o); }
    void OnTriggerExit2D(eng::Collider2D* o) override { Note("TriggerExit", o); }

    // Compares whole entries: asking for "CollisionEnter:b" does not count "CollisionEnter:b2".
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : log)
            n += e == entry;
        return n;
    }
    // Leaves onReport installed, so the callback keeps firing after the records are emptied.
    void Clear() {
        log.clear();
        collisions.clear();
    }

private:
    // Reads the other object's name at once, so that object must still exist, even for an exit
    // report. The entry is logged before onReport runs, which lets a callback find its own report
    // in the log.
    void Note(const std::string& kind, eng::Collider2D* other) {
        log.push_back(kind + ":" + other->gameObject->name);
        if (onReport)
            onReport(kind, other);
    }
};

/// A clean world and clock per test; every frame is exactly one fixed step of 0.02 s.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Get().Clear();
        eng::Time::Reset();
        eng::Engine::Get().ResetFixedClock();
        eng::PhysicsWorld2D::Get().Reset();
        eng::Log::ClearErrors();
        eng::Log::SetEcho(false);
    }
    void TearDown() override {
        eng::World::Get().Clear();
        eng::PhysicsWorld2D::Get().Reset();
        eng::Time::Reset();
        // Comes last so that errors logged while the world is torn down also fail the test. The
        // message is only evaluated on failure, so front() is not called on an empty list.
        EXPECT_TRUE(eng::Log::Errors().empty()) << eng::Log::Errors().front();
    }
    /// Empties the world between the cases of one test.
    static void Fresh() {
        // Clock and logged errors are left alone, so an error from an earlier case still fails the
        // test in TearDown.
        eng::World::Get().Clear();
        eng::PhysicsWorld2D::Get().Reset();
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i)
            eng::Engine::Get().Step(eng::Time::fixedDeltaTime);
    }
    /// An object with a box collider and, when `type` is given, a body of that type.
    static eng::GameObject* Box(const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                                std::optional<eng::RigidbodyType2D> type = std::nullopt,
                                bool trigger = false) {
        eng::GameObject* o = eng::GameObject::New(name);
        o->transform.localPosition = eng::Vec3(pos, 0);
        if (type) {
            auto* rb = o->AddComponent<eng::Rigidbody2D>();
            rb->SetBodyType(*type);
        }
        auto* c = o->AddComponent<eng::BoxCollider2D>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        o->AddComponent<Probe>();
        return o;
    }
    static Probe* ProbeOf(eng::GameObject* o) { return o->GetComponent<Probe>(); }
};

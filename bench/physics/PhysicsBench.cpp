/*
 * Times physics steps over a crowded pit, and the growth of a drawn line's colliders. For the pit,
 * Scene creates the objects once, then each iteration moves the trigger pieces through their
 * transforms and steps the world. The line benchmark takes no steps: it adds a point and calls
 * SyncTransforms. Both work on the global World and clear it at the end.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace eng;

namespace {

/// A walled pit with 200 falling boxes and discs, 25 static trigger areas and 25 kinematic trigger
/// pieces that code drags around every step.
struct Scene {
    std::vector<GameObject*> falling;
    std::vector<GameObject*> dragged;

    Scene() {
        // Walls get a collider and no Rigidbody2D. With the sizes below the floor's top is at y =
        // -5.5 and the side walls' inner faces are at x = -6.5 and 6.5.
        auto wall = [](Vec2 pos, Vec2 size) {
            GameObject* o = GameObject::New("wall");
            o->transform.localPosition = Vec3(pos, 0);
            o->AddComponent<BoxCollider2D>()->SetSize(size);
        };
        wall({0, -6}, {14, 1});
        wall({-7, 0}, {1, 13});
        wall({7, 0}, {1, 13});
        for (int i = 0; i < 200; ++i) {
            GameObject* o = GameObject::New("body");
            o->AddComponent<Rigidbody2D>();
            if (i % 2)
                o->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
            else
                o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
            falling.push_back(o);
        }
        for (int i = 0; i < 25; ++i) {
            GameObject* area = GameObject::New("PointCheckOverlap");
            // A 5 by 5 grid, 3 apart across and 2.5 apart upwards: area 7 is column 2, row 1, at
            // (0, -2.5).
            area->transform.localPosition = {-6 + (i % 5) * 3.0f, -5 + (i / 5) * 2.5f, 0};
            auto* c = area->AddComponent<BoxCollider2D>();
            c->SetSize({1, 1});
            c->SetTrigger(true);
            GameObject* piece = GameObject::New("piece");
            piece->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            auto* pc = piece->AddComponent<CircleCollider2D>();
            pc->SetRadius(0.4f);
            pc->SetTrigger(true);
            dragged.push_back(piece);
        }
        // The falling bodies have no positions of their own until this call lays them out.
        Restart();
    }
    ~Scene() { World::Get().Clear(); }

    void Restart() {
        for (size_t i = 0; i < falling.size(); ++i) {
            // Rows of 20, ten rows high: body 45 is column 5, row 2, at (-2.75, -1.6). The 0.55
            // spacing leaves a gap of 0.05 between bodies 0.5 wide, so none start overlapped.
            falling[i]->transform.localPosition = {-5.5f + (i % 20) * 0.55f, -3 + (i / 20) * 0.7f, 0};
            auto* rb = falling[i]->GetComponent<Rigidbody2D>();
            // Without this a body would keep the speed of its last fall, and one that had come to
            // rest could stay asleep in mid-air.
            rb->SetVelocity({});
            rb->WakeUp();
        }
    }
    void Drag(int step) {
        for (size_t i = 0; i < dragged.size(); ++i) {
            // Time advances by the same 0.02 that the world is stepped by. Adding the index
            // spreads the pieces along the path, which stays within 5 across and 4 up or down,
            // inside the walls.
            float t = step * 0.02f + i;
            dragged[i]->transform.localPosition = {5 * std::sin(t * 0.7f), 4 * std::cos(t * 0.5f), 0};
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    int step = 0;
    for (auto _ : state) {
        // Every 3 simulated seconds the pile is dropped again, so the average covers falling and resting.
        if (step % 150 == 0) {
            state.PauseTiming();
            scene.Restart();
            state.ResumeTiming();
        }
        scene.Drag(step++);
        world.Step(0.02f);
    }
    // Read while the scene still exists; the counts describe the state after the last step.
    state.counters["bodies"] = world.BodyCount();
    state.counters["touching"] = world.TouchingPairCount();
    state.counters["triggerPairs"] = world.TriggerPairCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

/// One point added to a drawn line of up to 2,000 points: the polyline is set again whole and a
/// rounding disc is added, as the line drawer does on every kept point.
void BM_LineGrowth(benchmark::State& state) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    GameObject* line = nullptr;
    EdgeCollider2D* edge = nullptr;
    std::vector<Vec2> pts;
    for (auto _ : state) {
        // True on the first iteration, when there are no points, and again after 2,000. Clearing
        // the world destroys the old line, so both pointers must be replaced before they are used
        // again.
        if (pts.size() % 2000 == 0) {
            state.PauseTiming();
            World::Get().Clear();
            line = GameObject::New("Line(Clone)");
            line->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
            edge = line->AddComponent<EdgeCollider2D>();
            edge->SetEdgeRadius(0.1f);
            pts.clear();
            state.ResumeTiming();
        }
        // The points follow a widening spiral, its radius growing from 1 to about 21 over a full
        // line.
        float t = pts.size() * 0.01f;
        Vec2 p{std::cos(t) * (1 + t), std::sin(t) * (1 + t)};
        pts.push_back(p);
        auto* disc = line->AddComponent<CircleCollider2D>();
        disc->SetOffset(p);
        disc->SetRadius(0.1f);
        edge->SetPoints(pts);
        world.SyncTransforms();
    }
    World::Get().Clear();
}
// The cost of a point depends on the line's length, so the count is fixed: 4,000 iterations
// average exactly two full lines.
BENCHMARK(BM_LineGrowth)->Unit(benchmark::kMicrosecond)->Iterations(4000);

} // namespace

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "puzzles/play/LinesDrawer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>

using namespace eng;

namespace {
constexpr int kPoints = 2000;

constexpr const char* kLineTemplate = R"({"name": "Line", "components": [
    {"type": "LineRenderer"}, {"type": "EdgeCollider2D"}, {"type": "Rigidbody2D"},
    {"type": "Line", "lineRenderer": ".", "edgeCollider": ".", "rigidBody": "."}]})";

/// A serpentine of kPoints points 0.11 apart (just over the minimum spacing), all kept.
Vec2 PathPoint(int i) {
    int row = i / 100, col = i % 100;
    float x = -5.5f + 0.11f * static_cast<float>(row % 2 == 0 ? col : 99 - col);
    return {x, -4 + 0.4f * static_cast<float>(row)};
}

struct Scene {
    Camera* cam = nullptr;
    LinesDrawer* drawer = nullptr;
    Scene() {
        Log::SetEcho(false);
        World::Get().Clear();
        PhysicsWorld2D::Get().Reset();
        Screen::Set(1080, 1920);
        auto* camObj = GameObject::New("Main Camera");
        camObj->transform.localPosition = {0, 0, -10};
        cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 12;
        // A few obstacles far from the stroke, so every circle cast has a tree to search.
        for (int i = 0; i < 10; ++i) {
            auto* wall = GameObject::New("Wall");
            wall->layer = Layers::NameToLayer("CantDrawOver");
            wall->transform.localPosition = {-9.0f + 2.0f * static_cast<float>(i), 10, 0};
            wall->AddComponent<BoxCollider2D>();
        }
        drawer = GameObject::New("Drawer")->AddComponent<LinesDrawer>();
        drawer->linePrefab = Template::Parse(kLineTemplate, "Line.json");
        drawer->lineWidth = 0.2f;
        drawer->linePointsMinDistance = 0.1f;
        drawer->cantDrawOverLayer = Layers::Mask({"CantDrawOver"});
        Engine::Get().Step(1.0f / 60);
    }
    ~Scene() { World::Get().Clear(); }
};

/// One whole stroke through the drawer: a pointer position, an obstacle cast and a point per step,
/// then the release that keeps the line.
void BM_DrawLine2000(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.drawer->BeginDraw();
        for (int i = 0; i < kPoints; ++i) {
            Vec3 s = scene.cam->WorldToScreenPoint(Vec3(PathPoint(i), 0));
            Input::BeginFrame({InputEvent::PointerMove(s.xy(), true)});
            scene.drawer->Draw();
        }
        Line* line = scene.drawer->CurrentLine();
        if (!line || line->pointsCount != kPoints)
            state.SkipWithError("not every point was kept");
        scene.drawer->EndDraw();
        // The next fixed step builds the line's fixtures; that belongs to the cost of drawing it.
        PhysicsWorld2D::Get().Step(0.02f);
        state.PauseTiming();
        for (auto& c : scene.drawer->gameObject->Children())
            Destroy(c.get());
        World::Get().FlushDestroys();
        state.ResumeTiming();
    }
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_DrawLine2000)->Unit(benchmark::kMillisecond);

/// The same stroke played as frames through the engine (drawer Update, a physics step every few
/// frames), one point per frame.
void BM_DrawLine2000Frames(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        Vec3 s = scene.cam->WorldToScreenPoint(Vec3(PathPoint(0), 0));
        Input::BeginFrame({InputEvent::PointerDown(s.xy())});
        Engine::Get().Step(1.0f / 60);
        for (int i = 1; i < kPoints; ++i) {
            s = scene.cam->WorldToScreenPoint(Vec3(PathPoint(i), 0));
            Input::BeginFrame({InputEvent::PointerMove(s.xy(), true)});
            Engine::Get().Step(1.0f / 60);
        }
        Input::BeginFrame({InputEvent::PointerUp(s.xy())});
        Engine::Get().Step(1.0f / 60);
        state.PauseTiming();
        for (auto& c : scene.drawer->gameObject->Children())
            Destroy(c.get());
        Engine::Get().Step(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_DrawLine2000Frames)->Unit(benchmark::kMillisecond);
} // namespace

namespace {
double ThreadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

/// A fast finger: 2,000 points drawn 10 to a frame (200 frames), each sample through the drawer's
/// own Draw, then the rest of the frame (the drawer's Update, physics, timers), then the release.
/// The counters give the dearest frame, the first and last tenth of the stroke, in CPU microseconds;
/// argument 1 makes the finished line dynamic.
void BM_Stroke2000TenAFrame(benchmark::State& state) {
    constexpr int kPerFrame = 10;
    Scene scene;
    scene.drawer->useRigidBody = state.range(0) != 0;
    double worst = 0, first = 0, last = 0, release = 0, afterRelease = 0;
    for (auto _ : state) {
        worst = first = last = 0;
        Vec3 s = scene.cam->WorldToScreenPoint(Vec3(PathPoint(0), 0));
        Input::BeginFrame({InputEvent::PointerDown(s.xy())});
        Engine::Get().Step(1.0f / 60);
        constexpr int kFrames = kPoints / kPerFrame;
        for (int f = 0; f < kFrames; ++f) {
            double t0 = ThreadCpuMicros();
            for (int k = 0; k < kPerFrame; ++k) {
                s = scene.cam->WorldToScreenPoint(Vec3(PathPoint(f * kPerFrame + k), 0));
                Input::BeginFrame({InputEvent::PointerMove(s.xy(), true)});
                scene.drawer->Draw();
            }
            Engine::Get().Step(1.0f / 60);
            double us = ThreadCpuMicros() - t0;
            worst = std::max(worst, us);
            if (f < kFrames / 10)
                first += us / (kFrames / 10);
            else if (f >= kFrames - kFrames / 10)
                last += us / (kFrames / 10);
        }
        Line* line = scene.drawer->CurrentLine();
        if (!line || line->pointsCount < kPoints - 1)
            state.SkipWithError("not every point was kept");
        // The release, and the frame after it (the first fixed step of a dynamic line).
        for (int f = 0; f < 2; ++f) {
            double t0 = ThreadCpuMicros();
            if (f == 0)
                Input::BeginFrame({InputEvent::PointerUp(s.xy())});
            else
                Input::BeginFrame({});
            Engine::Get().Step(1.0f / 60);
            double us = ThreadCpuMicros() - t0;
            worst = std::max(worst, us);
            (f == 0 ? release : afterRelease) = us;
        }
        state.PauseTiming();
        for (auto& c : scene.drawer->gameObject->Children())
            Destroy(c.get());
        Engine::Get().Step(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["worst_frame_us"] = worst;
    state.counters["first_tenth_us"] = first;
    state.counters["last_tenth_us"] = last;
    state.counters["release_us"] = release;
    state.counters["after_release_us"] = afterRelease;
}
BENCHMARK(BM_Stroke2000TenAFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

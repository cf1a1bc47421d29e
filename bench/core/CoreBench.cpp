/*
 * Times two costs of a level built from a template: creating its objects, and stepping the engine
 * while they are alive. MakeTemplate supplies the JSON for both benchmarks, which compile it once
 * outside the timed loop. Both fill the one global World and leave it cleared.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {
/// A typical piece: a few scalar fields and a reference, with per-frame work.
class BenchPiece : public Component {
public:
    int id = 0;
    float speed = 0;
    Vec2 home;
    Ref<GameObject> target;
    float t = 0;
    void Update() override { t += speed; }
    static void Reflect(Fields<BenchPiece>& f) {
        f.Add("id", &BenchPiece::id);
        f.Add("speed", &BenchPiece::speed);
        f.Add("home", &BenchPiece::home);
        f.Add("target", &BenchPiece::target);
    }
};
ML_REGISTER_COMPONENT(BenchPiece);

Json MakeTemplate(int pieces) {
    Json root = {{"name", "Level"}, {"children", Json::array()}};
    // The root counts as a piece but carries no component: 200 gives the root and 199 children, P0
    // to P198, all targeting P0.
    for (int i = 0; i < pieces - 1; ++i)
        root["children"].push_back(
            {{"name", "P" + std::to_string(i)},
             {"position", {i * 0.1, 0.5}},
             {"components",
              {{{"type", "BenchPiece"}, {"id", i}, {"speed", 0.5}, {"home", {1, 2}}, {"target", "P0"}}}}});
    return root;
}
} // namespace

static void BM_Instantiate200ObjectTemplate(benchmark::State& state) {
    auto t = Template::Compile(MakeTemplate(200), "bench.json");
    for (auto _ : state) {
        GameObject* o = t->Instantiate();
        benchmark::DoNotOptimize(o);
        // Teardown stays outside the timing, and each instantiation starts with an empty world.
        state.PauseTiming();
        World::Get().Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200ObjectTemplate)->Unit(benchmark::kMicrosecond);

static void BM_HeadlessFrame500Objects(benchmark::State& state) {
    auto t = Template::Compile(MakeTemplate(500), "bench.json");
    // Instantiated once, so every iteration steps the same objects.
    t->Instantiate();
    for (auto _ : state)
        Engine::Get().Step(1.0f / 60);
    World::Get().Clear();
}
BENCHMARK(BM_HeadlessFrame500Objects)->Unit(benchmark::kMicrosecond);

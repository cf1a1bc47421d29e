#include "engine/anim/DestructibleSprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

// A scratch-card frame: one stamp along a drag path, then the frame that shows it. The picture
// is built again whenever its mask changed, so this is the cost a finger pays every frame.
void ScratchFrame(benchmark::State& state, const char* sprite, bool stamp) {
    auto device = RenderDevice::CreateOffscreen(1080, 1920);
    if (!device) {
        state.SkipWithError("no offscreen device");
        return;
    }
    World::Get().Clear();
    RenderSystem& rs = RenderSystem::Get();
    rs.SetDevice(device.get());
    auto* cam = GameObject::New("Main Camera")->AddComponent<Camera>();
    cam->transform().localPosition = {0, 0, -10};
    cam->orthographicSize = 6.5f;
    auto* o = GameObject::New("card");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(sprite);
    r->size = {5, 5};
    auto* d = o->AddComponent<DestructibleSprite>();
    rs.DrawFrame();
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        if (t > 4)
            t = 0, d->ResetMask();
        if (stamp)
            d->Stamp(StampShape::Circle(), {t - 2, 0.5f * (t - 2)}, {0.4f, 0.4f}, 0, 1);
        rs.DrawFrame();
    }
    rs.SetDevice(nullptr);
    World::Get().Clear();
}

// The same frames without stamps: what the rest of the frame costs.
void BM_StillShape(benchmark::State& state) {
    ScratchFrame(state, "shape:roundedRect", false);
}
void BM_ScratchShape(benchmark::State& state) {
    ScratchFrame(state, "shape:roundedRect", true);
}
void BM_StillEmoji(benchmark::State& state) {
    ScratchFrame(state, "emoji:\xF0\x9F\x8D\x8E", false);
}
void BM_ScratchEmoji(benchmark::State& state) {
    ScratchFrame(state, "emoji:\xF0\x9F\x8D\x8E", true);
}
BENCHMARK(BM_StillShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScratchShape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillEmoji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScratchEmoji)->Unit(benchmark::kMillisecond);

} // namespace

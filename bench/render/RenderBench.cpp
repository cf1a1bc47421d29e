/*
 * Times whole frames of 200 sprites drawn to an offscreen device. RenderFrame attaches the device
 * to the global RenderSystem, builds the scene, draws one untimed frame and then times the rest.
 * The two benchmarks differ only in the Mix passed to BuildScene.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

// A level-like scene: 200 sprites spread over a 1080x1920 view, the kinds a level mixes.
enum class Mix { Level, UprightEmoji };

void BuildScene(Mix mix) {
    World::Get().Clear();
    auto* cam = GameObject::New("Main Camera")->AddComponent<Camera>();
    cam->transform().localPosition = {0, 0, -10};
    cam->orthographicSize = 6.5f;
    const char* emoji[] = {"emoji:\xF0\x9F\x8D\x8E", "emoji:\xF0\x9F\x90\xB1", "emoji:\xE2\xAD\x90",
                           "emoji:\xF0\x9F\x8E\x88", "emoji:\xF0\x9F\x94\x91"};
    const char* shapes[] = {"shape:rect", "shape:circle", "shape:roundedRect"};
    unsigned seed = 12345;
    auto next = [&] {
        // The unsigned product wraps by design. Dropping the low 8 bits leaves 24, which a float
        // holds exactly, so the result lies in [0, 1). The fixed seed repeats the same scene on
        // every run.
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 200; ++i) {
        auto* obj = GameObject::New("S" + std::to_string(i));
        obj->transform.localPosition = {next() * 7 - 3.5f, next() * 12 - 6, 0};
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->sortingOrder = i % 7;
        // In Level, even indices are emoji and odd ones shapes. The fades (multiples of 4) and
        // turns (multiples of 10) below therefore land only on emoji.
        bool useEmoji = mix == Mix::UprightEmoji || i % 2 == 0;
        r->sprite = Sprite::Load(useEmoji ? emoji[i % 5] : shapes[i % 3]);
        r->size = {0.6f + next() * 1.2f, 0.6f + next() * 1.2f};
        if (mix == Mix::Level) {
            // Shapes take a colour, pictures keep theirs; a quarter fade, a tenth are turned.
            Color tint = useEmoji ? Color::White() : Color{next(), next(), next(), 1};
            tint.a = i % 4 == 0 ? 0.6f : 1.0f;
            r->color = tint;
            // The turn and the shape colours draw extra numbers, so the two mixes have different
            // positions and sizes from the second sprite on.
            if (i % 10 == 0)
                obj->transform.localRotation = next() * 360;
        }
    }
}

void RenderFrame(benchmark::State& state, Mix mix) {
    auto device = RenderDevice::CreateOffscreen(1080, 1920);
    if (!device) {
        state.SkipWithError("no offscreen device");
        return;
    }
    RenderSystem& rs = RenderSystem::Get();
    rs.SetDevice(device.get());
    BuildScene(mix);
    rs.DrawFrame(); // textures are made on the first frame
    for (auto _ : state)
        rs.DrawFrame();
    // The count comes from the last timed frame.
    state.counters["drawn"] = rs.LastDrawnCount();
    // The render system outlives this function's device, so it must let go of it before the device
    // is destroyed on return.
    rs.SetDevice(nullptr);
    World::Get().Clear();
}

void BM_Frame200SpritesMixed(benchmark::State& state) {
    RenderFrame(state, Mix::Level);
}
// No tint, fade or turn is applied here, unlike in the mixed scene.
void BM_Frame200EmojiUpright(benchmark::State& state) {
    RenderFrame(state, Mix::UprightEmoji);
}

} // namespace

// 1080x1920 offscreen (software) frames: clear, 200 sprites, flush.
BENCHMARK(BM_Frame200SpritesMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200EmojiUpright)->Unit(benchmark::kMillisecond);

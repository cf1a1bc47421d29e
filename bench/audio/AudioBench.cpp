// What loading the game's sounds costs the frame that asks for them, with a (dummy) device open:
// the load itself, and the load plus the wait for every conversion.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/audio/AudioDevice.h"
#include "engine/platform/audio/SoundBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> GameSounds() {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(MINDLOOM_ASSETS_DIR) + "/sounds"))
        if (e.path().extension() == ".wav")
            files.push_back(e.path().string());
    return files;
}

bool OpenDummyDevice() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetMinLevel(eng::LogLevel::Error);
    eng::Application::SetHeadless(false);
    return eng::AudioDevice::Instance().Open();
}

void BM_LoadGameSounds(benchmark::State& state) {
    if (!OpenDummyDevice()) {
        state.SkipWithError("no audio device");
        return;
    }
    auto files = GameSounds();
    bool wait = state.range(0) != 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<eng::SoundBuffer>> loaded;
        for (const auto& f : files)
            loaded.push_back(eng::SoundBuffer::Load(f));
        if (wait)
            for (auto& b : loaded)
                benchmark::DoNotOptimize(b->ChunkFor(eng::AudioDevice::Instance().Generation()));
        state.PauseTiming();
        loaded.clear(); // waits for the worker's current conversion outside the timing
        eng::AudioDevice::Instance().Close();
        eng::AudioDevice::Instance().Open();
        state.ResumeTiming();
    }
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_LoadGameSounds)->Arg(0)->ArgName("converted")->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

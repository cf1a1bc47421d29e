// The reference the game is measured against: the least an SDL2 program does to show a frame. It
// opens a window (or, headless, an offscreen software canvas as the game does), clears it and
// presents; with --frames N it keeps presenting at 60 frames a second so its frame work compares
// with the game's. With --cover it also blends one filtered picture over the whole window each
// frame: what covering the screen once costs the driver, a floor for any screen that fills it.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
// Times a bare SDL frame loop and logs what it measured. main draws into a window or a surface in
// memory, keeps each frame's busy time in a vector and writes the log only after the last frame,
// so file output is not part of any timing. Now gives steady-clock nanoseconds, used both as
// timestamps and for differences. ResidentKb is read while the renderer and its target still
// exist, so their memory counts.
long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Takes the second field of statm, which counts pages: 1000 pages of 4096 bytes give 4000 KB.
// Returns 0 if the file cannot be read.
long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long size = 0, resident = 0;
    int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}
} // namespace

int main(int argc, char** argv) {
    long long started = Now();
    bool headless = false;
    bool cover = false;
    long frames = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless"))
            headless = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--cover"))
            cover = true;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    } else {
        window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer)
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!renderer) {
        std::fprintf(stderr, "minimal: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* picture = nullptr;
    if (cover) {
        // A soft gradient at half opacity, scaled up: every pixel is filtered and blended.
        std::vector<Uint32> px(64 * 64);
        for (int i = 0; i < 64 * 64; ++i)
            px[size_t(i)] = 0x80000000u | Uint32((i % 64) * 4) << 16 | Uint32((i / 64) * 4) << 8 | 0x60u;
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        if (picture) {
            SDL_UpdateTexture(picture, nullptr, px.data(), 64 * 4);
            SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        }
    }
    long long display = Now();
    long long first = 0;
    std::vector<long long> work;
    work.reserve(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i) {
        long long start = Now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 40, 44, 52, 255);
        SDL_RenderClear(renderer);
        if (picture)
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        long long end = Now();
        if (!first)
            first = end;
        work.push_back(end - start);
        if (frames > 1) {
            double spare = 1.0 / 60 - (Now() - start) / 1e9;
            if (spare > 0.001)
                SDL_Delay(static_cast<Uint32>(spare * 1000));
        }
    }
    long rss = ResidentKb();
    if (const char* file = std::getenv("MINDLOOM_PERF_LOG")) {
        if (std::FILE* f = std::fopen(file, "w")) {
            std::fprintf(f, "main %lld\ndisplay %lld\nhome %lld\n", started, display, first);
            for (long long w : work)
                std::fprintf(f, "frame %lld\n", w);
            std::fprintf(f, "rss %ld\n", rss);
            std::fclose(f);
        }
    }
    if (picture)
        SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    if (surface)
        SDL_FreeSurface(surface);
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

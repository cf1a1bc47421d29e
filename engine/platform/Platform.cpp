#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/TtfLibrary.h"

#include <SDL2/SDL.h>

namespace eng {

namespace {
// No SDL_INIT_TIMER: nothing uses SDL's timers, and its thread would make the process threaded
// before the display opens (see Program::Start).
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS;
} // namespace

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options) {
    std::unique_ptr<Platform> p(new Platform());
    // The program catches SIGINT and SIGTERM itself, so that they also end waits outside the
    // event loop.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error("Cannot start SDL: ", SDL_GetError());
        return nullptr;
    }
    p->startCounter_ = SDL_GetPerformanceCounter();
    // Touch screens: SDL mirrors touches as mouse events and the reverse; the event translator drops
    // the mirrors, but not making them on desktop saves the work.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    if (options.headless) {
        p->Connected(options);
        int w = options.width > 0 ? options.width : 1080, h = options.height > 0 ? options.height : 1920;
        p->device_ = RenderDevice::CreateOffscreen(w, h);
        if (!p->device_)
            return nullptr;
        p->Refit(nullptr);
        return p;
    }

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        StartError() = std::string("no display to open a window on: ") + SDL_GetError();
        Log::Error(StartError());
        return nullptr;
    }
    p->videoStarted_ = true;
    // With no display SDL falls back to drivers that draw nowhere; a window there is never seen.
    // They serve only when asked for by name (SDL_VIDEODRIVER), as tests do.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string chosen = driver ? driver : "";
    if ((chosen == "offscreen" || chosen == "dummy" || chosen.empty()) && !(asked && chosen == asked)) {
        StartError() = "no display to open a window on (the only video driver is \"" + chosen +
                       "\"); set DISPLAY or WAYLAND_DISPLAY, or run with --headless";
        Log::Error(StartError());
        return nullptr;
    }
    p->Connected(options);
    int w = options.width > 0 ? options.width : 540, h = options.height > 0 ? options.height : 960;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    p->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!p->window_) {
        StartError() = std::string("cannot open the window: ") + SDL_GetError();
        Log::Error(StartError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(p->window_, 180, 320);
    p->fullscreen_ = options.fullscreen;
    p->device_ = RenderDevice::CreateForWindow(p->window_, options.vsync);
    if (!p->device_)
        return nullptr;
    p->Refit(nullptr);
    return p;
}

void Platform::Connected(const PlatformOptions& options) {
    if (options.connected)
        options.connected();
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    libraries_ = std::thread([] {
        TtfLibrary::Get();
        ImageLibrary::Get();
        SDL_TLSCleanup(); // SDL's per-thread error text, which SDL frees only for its own threads
    });
#endif
}

std::string& Platform::StartError() {
    static std::string why;
    return why;
}

Platform::~Platform() {
    if (libraries_.joinable())
        libraries_.join();
    if (mouseCaptured_)
        SDL_CaptureMouse(SDL_FALSE);
    device_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (startCounter_)
        SDL_QuitSubSystem(kSubsystems);
}

void Platform::WindowSize(int& width, int& height) const {
    if (window_) {
        SDL_GetWindowSize(window_, &width, &height);
    } else {
        width = device_->View().outputWidth;
        height = device_->View().outputHeight;
    }
}

void Platform::Refit(std::vector<InputEvent>* out) {
    GameView before = device_->View();
    device_->RefreshOutput();
    int ww = 0, wh = 0;
    WindowSize(ww, wh);
    translator_.SetGeometry(device_->View(), ww, wh);
    const GameView& now = device_->View();
    if (out && (now.width != before.width || now.height != before.height))
        out->push_back(InputEvent::Resize(now.width, now.height));
}

void Platform::PollEvents(std::vector<InputEvent>& out) {
    out.clear();
    translator_.Drain(out, [&](EventTranslator::Action a) {
        if (a == EventTranslator::Action::ToggleFullscreen)
            ToggleFullscreen();
        else if (a == EventTranslator::Action::OutputChanged)
            Refit(&out);
    });
    // Keep receiving the release when a drag leaves the window.
    if (window_ && translator_.MouseHeld() != mouseCaptured_) {
        mouseCaptured_ = translator_.MouseHeld();
        SDL_CaptureMouse(mouseCaptured_ ? SDL_TRUE : SDL_FALSE);
    }
    while (!injected_.empty()) {
        out.push_back(std::move(injected_.front()));
        injected_.pop_front();
    }
}

void Platform::Inject(const InputEvent& event) {
    injected_.push_back(event);
}

void Platform::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_)
        return;
    if (on)
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Cannot switch fullscreen: ", SDL_GetError());
        return;
    }
    // Not every video driver gives the window its old size back.
    if (!on && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    fullscreen_ = on;
    // The size-changed event follows; refit now as well so this frame already draws right.
    std::vector<InputEvent> resized;
    Refit(&resized);
    for (auto& ev : resized)
        injected_.push_back(ev);
}

double Platform::Seconds() const {
    return double(SDL_GetPerformanceCounter() - startCounter_) / double(SDL_GetPerformanceFrequency());
}

void Platform::Sleep(double seconds) {
    if (seconds > 0)
        SDL_Delay(Uint32(seconds * 1000.0));
}

} // namespace eng

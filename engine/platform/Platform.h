#pragma once

#include "engine/platform/EventTranslator.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/RenderDevice.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;

namespace eng {

struct PlatformOptions {
    bool headless = false;   ///< no window: an offscreen software renderer of width x height
    int width = 0;           ///< 0: 540 windowed, 1080 headless (window points / output pixels)
    int height = 0;          ///< 0: 960 windowed, 1920 headless
    bool fullscreen = false; ///< start in desktop fullscreen
    bool vsync = true;
    std::string title = "Mindloom";
    /// Run once the display's connection is open, before the window and its renderer are made
    /// (most of the start): work that may start threads goes here, since opening the connection
    /// reads its input-method tables far slower once the process has a second thread.
    std::function<void()> connected;
};

/// The SDL shell: a window (or an offscreen target when headless), its render device and the event
/// pump. One per process. Headless runs see only injected events plus a quit request from the OS.
class Platform {
public:
    /// Null, with the reason logged, when SDL or the window cannot be started.
    /// A windowed start fails when there is no real display (only SDL's offscreen or dummy
    /// driver, unless SDL_VIDEODRIVER names it).
    static std::unique_ptr<Platform> Create(const PlatformOptions& options);
    /// Why the last Create failed, for the player.
    static std::string& StartError();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    bool Headless() const { return window_ == nullptr; }
    RenderDevice& Device() { return *device_; }
    const GameView& View() const { return device_->View(); }

    /// Replaces `out` with everything that happened since the last call: OS events first, in
    /// order, then injected ones. F11 and Alt+Enter are handled here (fullscreen) and not passed on.
    void PollEvents(std::vector<InputEvent>& out);
    /// Queues an event as if it came from the OS; positions are game-view pixels.
    void Inject(const InputEvent& event);

    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    /// Window size in points (headless: the output size).
    void WindowSize(int& width, int& height) const;

    /// Seconds since the platform started, from the high-resolution counter.
    double Seconds() const;
    static void Sleep(double seconds);

private:
    Platform() = default;
    void Refit(std::vector<InputEvent>* out);
    /// Runs `connected`, then opens the font and image libraries on a worker while the display
    /// starts (their first user waits for them).
    void Connected(const PlatformOptions& options);

    std::thread libraries_;

    SDL_Window* window_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    EventTranslator translator_;
    std::deque<InputEvent> injected_;
    bool fullscreen_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0; ///< window size before fullscreen, points
    bool mouseCaptured_ = false;
    bool videoStarted_ = false;
    uint64_t startCounter_ = 0;
};

} // namespace eng

#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Renderer;
class RenderDevice;

/// Draws the world each frame through the main camera: every active, enabled renderer that
/// implements Drawable, in order of sortingOrder, then z (farther first), then hierarchy order;
/// then the overlays (the UI canvas) on top.
class RenderSystem {
public:
    static RenderSystem& Get();

    /// Draws into `device` from the engine's render phase on; null stops drawing.
    void SetDevice(RenderDevice* device);
    RenderDevice* Device() const { return device_; }

    /// Windowed runs draw every frame. Headless runs turn this off and draw only frames that have
    /// a screenshot waiting, so scenarios run at full speed.
    bool drawEveryFrame = true;

    /// Saves a PNG of the next drawn frame (drawn even when drawEveryFrame is off). `done` hears
    /// whether it was written.
    void RequestScreenshot(std::string path, std::function<void(bool)> done = {});
    bool ScreenshotPending() const { return !screenshots_.empty(); }

    /// Draws and shows one frame now (the render phase calls this).
    void DrawFrame();

    /// Frames are drawn but not shown for the next `seconds` of unscaled time, or until
    /// ShowFrames: a start screen replaced at once is then never flashed, and its frames still
    /// prepare the driver (shaders compile as they are drawn). Shown again when time is up.
    void HoldFrames(double seconds);
    void ShowFrames() { heldUntil_ = 0; }
    /// Whether the frame last drawn reached the screen.
    bool LastFrameShown() const { return lastShown_; }

    /// Draws after the world every frame, lower `order` first. Returns an id for RemoveOverlay.
    int AddOverlay(std::function<void(RenderDevice&)> draw, int order = 0);
    void RemoveOverlay(int id);

    /// Active and enabled renderers in drawing order (bottom first); the same order picking uses.
    std::vector<Renderer*> CollectRenderers() const;
    /// Renderers drawn in the last frame (after culling).
    int LastDrawnCount() const { return lastDrawn_; }

private:
    RenderSystem() = default;

    struct Overlay {
        int id;
        int order;
        std::function<void(RenderDevice&)> draw;
    };
    struct Screenshot {
        std::string path;
        std::function<void(bool)> done;
    };
    RenderDevice* device_ = nullptr;
    int hook_ = 0;
    double heldUntil_ = 0;
    bool lastShown_ = true;
    std::vector<Overlay> overlays_;
    int nextOverlay_ = 1;
    std::vector<Screenshot> screenshots_;
    int lastDrawn_ = 0;
};

} // namespace eng

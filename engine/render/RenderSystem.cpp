/*
 * Turns the scene tree into one frame per render-phase call, or per direct call to DrawFrame.
 * Active objects are flattened into a sorted list, culled against the main camera's view and
 * drawn; overlays follow, then waiting screenshots are saved, and the frame is ended either shown
 * or held back. The engine hook exists only while a device is set, and requests queued in between
 * wait for the next drawn frame.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Renderer.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

#include <algorithm>

namespace eng {

namespace {

struct Entry {
    Renderer* renderer;
    float z;
    int index;
};

// Walks parent before children, so `index` numbers renderers in hierarchy order. An inactive or
// destroyed object ends the walk for its whole subtree.
void Gather(const GameObject* obj, std::vector<Entry>& out, int& index) {
    if (!obj->ActiveSelf() || obj->IsDestroyed())
        return;
    for (const auto& c : obj->Components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->enabled() && !r->IsDestroyed())
            out.push_back({r, obj->transform.Position().z, index++});
    for (const auto& child : obj->Children())
        Gather(child.get(), out, index);
}

// Touching edges count as overlap, so a renderer exactly on the view's border is still drawn.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

} // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

void RenderSystem::SetDevice(RenderDevice* device) {
    device_ = device;
    // Swapping one device for another keeps the existing hook, so a frame is not drawn twice per
    // render phase.
    if (device_ && !hook_) {
        hook_ = Engine::Get().AddHook(Engine::Phase::Render, [this] {
            if (device_ && (drawEveryFrame || !screenshots_.empty()))
                DrawFrame();
        });
    } else if (!device_ && hook_) {
        Engine::Get().RemoveHook(hook_);
        hook_ = 0;
    }
}

void RenderSystem::RequestScreenshot(std::string path, std::function<void(bool)> done) {
    screenshots_.push_back({std::move(path), std::move(done)});
}

std::vector<Renderer*> RenderSystem::CollectRenderers() const {
    std::vector<Entry> entries;
    int index = 0;
    for (const auto& root : World::Get().Roots())
        Gather(root.get(), entries, index);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.z != b.z)
            return a.z > b.z; // the camera looks along +z: farther is drawn first
        return a.index < b.index;
    });
    std::vector<Renderer*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.push_back(e.renderer);
    return out;
}

void RenderSystem::DrawFrame() {
    if (!device_)
        return;
    RenderDevice& dev = *device_;
    Camera* cam = Camera::Main();
    // Without a camera the frame is cleared to black, but overlays and screenshots still go ahead.
    dev.BeginFrame(cam ? cam->backgroundColor : Color::Black());
    lastDrawn_ = 0;
    if (cam) {
        RenderContext ctx{dev, *cam, cam->WorldToScreenMatrix(), cam->PixelsPerUnit()};
        Rect view = cam->WorldView();
        for (Renderer* r : CollectRenderers()) {
            auto* drawable = dynamic_cast<Drawable*>(r);
            if (!drawable)
                continue;
            Rect b = r->WorldBounds();
            // Bounds with neither width nor height skip the culling test and are drawn.
            if ((b.w > 0 || b.h > 0) && !Overlaps(b, view))
                continue;
            drawable->Draw(ctx);
            ++lastDrawn_;
        }
    }
    // Overlays may add or remove overlays: walk a copy.
    auto overlays = overlays_;
    // An overlay removed during this walk still draws this frame; one added first draws in the
    // next.
    for (auto& o : overlays)
        o.draw(dev);
    // The queue is emptied before the callbacks run, so a screenshot requested from `done` waits
    // for the next frame.
    auto shots = std::move(screenshots_);
    screenshots_.clear();
    for (auto& s : shots) {
        bool ok = dev.SaveScreenshot(s.path);
        if (ok)
            Log::Debug("Screenshot written to ", s.path);
        if (s.done)
            s.done(ok);
    }
    lastShown_ = Time::unscaledTime >= heldUntil_;
    dev.EndFrame(lastShown_);
}

void RenderSystem::HoldFrames(double seconds) {
    // Replaces any earlier hold, even a longer one; negative seconds count as zero.
    heldUntil_ = Time::unscaledTime + std::max(0.0, seconds);
}

int RenderSystem::AddOverlay(std::function<void(RenderDevice&)> draw, int order) {
    Overlay o{nextOverlay_++, order, std::move(draw)};
    // Equal orders keep the order they were added: a new 0 among 0, 0, 5 goes in just before the
    // 5.
    auto pos = std::upper_bound(overlays_.begin(), overlays_.end(), o,
                                [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    overlays_.insert(pos, std::move(o));
    return overlays_.empty() ? 0 : nextOverlay_ - 1;
}

void RenderSystem::RemoveOverlay(int id) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
        overlays_.end());
}

} // namespace eng

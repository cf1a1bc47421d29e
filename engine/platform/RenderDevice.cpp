#include "engine/platform/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/platform/MeshBuilder.h"
#include "engine/platform/MeshClipper.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TextRasterizer.h"
#include "engine/platform/TextureImpl.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstring>
#include <sys/mman.h>

namespace eng {

namespace {

Uint8 Byte(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}

// Null for a null pointer, for an empty handle and for a picture that is no longer live. SDL takes
// null as untextured, so a caller that must tell a missing picture from a flat fill has to look at
// the handle too, as DrawGeometry does.
SDL_Texture* Native(const Texture* t) {
    return t && t->Get() ? t->Get()->Live() : nullptr;
}

/// Four vertices of one colour at the corners of an axis-aligned rectangle, its two triangles
/// covering it once.
bool FlatRectangle(std::span<const Vertex> v, std::span<const int> indices) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (const Vertex& p : v) {
        x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    }
    int corners = 0;
    for (const Vertex& p : v) {
        if ((p.position.x != x0 && p.position.x != x1) || (p.position.y != y0 && p.position.y != y1) ||
            Byte(p.color.r) != Byte(v[0].color.r) || Byte(p.color.g) != Byte(v[0].color.g) ||
            Byte(p.color.b) != Byte(v[0].color.b) || Byte(p.color.a) != Byte(v[0].color.a))
            return false;
        corners |= 1 << ((p.position.x == x1 ? 1 : 0) + (p.position.y == y1 ? 2 : 0));
    }
    if (corners != 15 || !(x1 > x0) || !(y1 > y0))
        return false;
    float area = 0;
    for (int t = 0; t < 2; ++t) {
        Vec2 a = v[size_t(indices[3 * t])].position, b = v[size_t(indices[3 * t + 1])].position,
             c = v[size_t(indices[3 * t + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return std::fabs(area - (x1 - x0) * (y1 - y0)) <= 1e-4f * (x1 - x0) * (y1 - y0);
}

// Four of the largest pictures (two rows of two, borders included, rows rounded up to 8 px) and the
// white corner's row.
constexpr int kAtlasPageSize = 1048;
constexpr size_t kAtlasMaxPages = 4; // about the memory of one 2048 page
/// Larger pictures keep only their own texture: a few big backgrounds would fill the atlas.
constexpr int kAtlasMaxPicture = 512;

} // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height, bool isScreen) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Bad offscreen size ", width, "x", height);
        return nullptr;
    }
    // Fresh pages are zero and come in as drawing first touches them: a headless run, which draws
    // only for a screenshot, never pays for the whole canvas.
    size_t bytes = size_t(width) * size_t(height) * 4;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        Log::Error("Cannot create the offscreen surface: no memory for ", width, "x", height);
        return nullptr;
    }
    std::shared_ptr<void> pixels(mapped, [bytes](void* p) { munmap(p, bytes); });
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(mapped, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("Cannot create the offscreen surface: ", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error("Cannot create the offscreen renderer: ", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto device = std::unique_ptr<RenderDevice>(new RenderDevice(renderer, nullptr, surface, isScreen));
    device->surfacePixels_ = std::move(pixels);
    return device;
}

// The window stays the caller's and must outlive the device, which destroys only the renderer.
// Null when neither an accelerated nor a software renderer can be made.
std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
    if (!window)
        return nullptr;
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        Log::Warning("No accelerated renderer (", SDL_GetError(), "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error("Cannot create a renderer: ", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<RenderDevice>(new RenderDevice(renderer, window, nullptr, true));
}

// Batching starts on for windows and off for offscreen surfaces. Each picture is handed alive_,
// the token that the destructor drops before it destroys the renderer. RefreshOutput runs here so
// that view_ is filled in before the first draw.
RenderDevice::RenderDevice(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, bool isScreen)
    : renderer_(renderer), window_(window), surface_(surface), alive_(std::make_shared<int>(0)),
      batching_(surface == nullptr), isScreen_(isScreen) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    RefreshOutput();
    if (batching_)
        MakeAtlas();
}

RenderDevice::~RenderDevice() {
    batchTexture_ = {};
    pages_.clear();
    images_.clear();
    discs_.clear();
    emoji_.clear();
    alive_.reset(); // handles still out there must not free what the renderer frees now
    SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    surfacePixels_.reset(); // after the surface that points into them
}

// Returns true when the view changed. If a window's size cannot be read, the old view stays and
// the result is false; an offscreen device falls back to its surface's size.
bool RenderDevice::RefreshOutput() {
    // Queued vertices were flipped with the old view height, so they must go out before the view
    // changes.
    Flush();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (surface_) {
            w = surface_->w;
            h = surface_->h;
        } else {
            Log::Warning("Cannot read the output size: ", SDL_GetError());
            return false;
        }
    }
    GameView view = GameView::Fit(w, h);
    bool changed = !(view == view_);
    view_ = view;
    // Only the device that stands for the screen may set this shared size; other offscreen devices
    // would overwrite it with their own.
    if (isScreen_)
        Screen::Set(view_.width, view_.height);
    // From here on SDL coordinates count from the view's corner, which is why the drawing code
    // never adds view_.x or view_.y.
    SDL_Rect vp{view_.x, view_.y, view_.width, view_.height};
    SDL_RenderSetViewport(renderer_, &vp);
    // The clip rectangle is flipped with the view height too, so it has to be worked out again.
    ApplyClip();
    return changed;
}

void RenderDevice::BeginFrame(Color clear, Color bars) {
    Flush();
    if (!uploads_.empty())
        UploadToAtlas();
    drawCalls_ = 0;
    hiddenRects_ = 0;
    clips_.clear();
    clippedOut_ = false;
    clearColor_ = clear;
    barsColor_ = bars;
    pendingClear_ = true;
    if (!batching_)
        ClearNow();
}

// With bars, this paints twice: the whole output in the bar colour, then the view over it. For a
// view 300 wide at x 100 in an output 500 wide, the second pass covers columns 100 to 399.
void RenderDevice::ClearNow() {
    pendingClear_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    // A view over the whole output leaves no bars: one clear in its colour does.
    bool whole = view_.x <= 0 && view_.y <= 0 && view_.width >= view_.outputWidth &&
                 view_.height >= view_.outputHeight;
    const Color& c = clearColor_;
    if (whole)
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    else
        SDL_SetRenderDrawColor(renderer_, Byte(barsColor_.r), Byte(barsColor_.g), Byte(barsColor_.b), 255);
    SDL_RenderClear(renderer_);
    SDL_Rect vp{view_.x, view_.y, view_.width, view_.height};
    SDL_RenderSetViewport(renderer_, &vp);
    if (!whole) {
        // The clear colour replaces what is there, alpha included.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        // A null rectangle fills the viewport, which was just set to the view, so the bars keep
        // their colour.
        SDL_RenderFillRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    // A clip may have been pushed while the clear was waiting, so it is put back after the reset
    // above.
    SetClip();
}

void RenderDevice::EndFrame(bool show) {
    Flush();
    if (pendingClear_)
        ClearNow();
    if (window_ && show)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

void RenderDevice::DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                                const Texture* texture) {
    if (clippedOut_ || vertices.empty() || indices.size() < 3)
        return;
    SDL_Texture* native = Native(texture);
    if (texture && !native)
        return; // a missing picture draws nothing rather than a white box
    // Geometry reaching far past the view is cut to a margin around it first: the software
    // renderer's fixed-point edges overflow on coordinates far outside it.
    const float vw = float(view_.width), vh = float(view_.height);
    bool far = false;
    for (const Vertex& v : vertices)
        far = far || !(std::fabs(v.position.x) < 4 * vw + vh) || !(std::fabs(v.position.y) < 4 * vh + vw);
    if (far) {
        Mesh in, cut;
        in.vertices.assign(vertices.begin(), vertices.end());
        in.indices.assign(indices.begin(), indices.end() - long(indices.size() % 3));
        for (int i : in.indices)
            if (i < 0 || size_t(i) >= in.vertices.size())
                return;
        const Vec2 margin[4] = {{-vw, -vh}, {2 * vw, -vh}, {2 * vw, 2 * vh}, {-vw, 2 * vh}};
        MeshClipper::KeepInside(in, margin, cut);
        if (cut.Empty())
            return;
        DrawGeometry(cut.vertices, cut.indices, texture);
        return;
    }
    const float h = float(view_.height);
    size_t count = indices.size() - indices.size() % 3;
    if (batching_) {
        for (size_t i = 0; i < count; ++i)
            if (indices[i] < 0 || size_t(indices[i]) >= vertices.size())
                return; // as SDL would refuse it: nothing of it is drawn
        float area = 0;
        if (!texture) {
            Vec2 lo = vertices[0].position, hi = lo;
            for (const Vertex& v : vertices)
                lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)},
                hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
            area = (hi.x - lo.x) * (hi.y - lo.y);
        }
        UvMap m = BatchFor(texture, area);
        if (!texture && vertices.size() == 4 && count == 6 && FlatRectangle(vertices, indices)) {
            // Plain rectangles (a sprite's flat background) are rectangles to what hides and folds.
            const Vertex& v = vertices[0];
            float left = std::min({vertices[0].position.x, vertices[1].position.x, vertices[2].position.x}),
                  right = std::max({vertices[0].position.x, vertices[1].position.x, vertices[2].position.x}),
                  bottom =
                      h - std::min({vertices[0].position.y, vertices[1].position.y, vertices[2].position.y}),
                  top =
                      h - std::max({vertices[0].position.y, vertices[1].position.y, vertices[2].position.y});
            if (Byte(v.color.a) == 255)
                HideUnder(left, top, right, bottom);
            BatchQuad(left, top, right, bottom, v.color, 0, 0, 0, 0, m, true);
            return;
        }
        int base = int(batchVertices_.size());
        for (const Vertex& v : vertices)
            batchVertices_.push_back(
                SDL_Vertex{SDL_FPoint{v.position.x, h - v.position.y},
                           SDL_Color{Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                           SDL_FPoint{m.ou + v.uv.x * m.su, m.ov + v.uv.y * m.sv}});
        for (size_t i = 0; i < count; ++i)
            batchIndices_.push_back(base + indices[i]);
        return;
    }
    sdlVertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sdlVertices_[i] =
            SDL_Vertex{SDL_FPoint{v.position.x, h - v.position.y},
                       SDL_Color{Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                       SDL_FPoint{v.uv.x, v.uv.y}};
    }
    if (SDL_RenderGeometry(renderer_, native, sdlVertices_.data(), int(sdlVertices_.size()), indices.data(),
                           int(count)) != 0) {
        Log::Warning("Drawing failed: ", SDL_GetError());
        return;
    }
    ++drawCalls_;
}

void RenderDevice::DrawMesh(const Mesh& mesh, const Texture* texture) {
    DrawGeometry(mesh.vertices, mesh.indices, texture);
}

void RenderDevice::SetBatching(bool on) {
    Flush();
    if (pendingClear_)
        ClearNow();
    batching_ = on;
    if (on && pages_.empty())
        MakeAtlas();
}

int RenderDevice::AtlasPictures() const {
    int n = 0;
    for (const AtlasPage& p : pages_)
        n += p.atlas->Used() - 1; // the white corner is not a picture
    return n;
}

const RenderDevice::AtlasPage* RenderDevice::PageOf(const Texture::Impl* impl) const {
    if (!impl || impl->place.width <= 0)
        return nullptr;
    std::shared_ptr<TextureAtlas> atlas = impl->atlas.lock();
    for (const AtlasPage& p : pages_)
        if (p.atlas == atlas)
            return &p;
    return nullptr;
}

bool RenderDevice::MakeAtlas() {
    if (atlasFailed_ || pages_.size() >= kAtlasMaxPages)
        return false;
    int size = kAtlasPageSize;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        size = std::min({size, info.max_texture_width, info.max_texture_height});
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!tex) {
        atlasFailed_ = true;
        Log::Warning("No atlas texture (", SDL_GetError(), "); pictures draw one call each");
        return false;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    AtlasPage page;
    page.texture = Texture(std::make_shared<Texture::Impl>(tex, size, size, alive_));
    page.atlas = std::make_shared<TextureAtlas>(size, size);
    // A white corner that fills and untextured geometry sample, so they join the page's batch.
    std::optional<TextureAtlas::Place> white = page.atlas->Allocate(4, 4);
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    SDL_Rect r{white->x, white->y, 4, 4};
    SDL_UpdateTexture(tex, &r, px.data(), 4 * 4);
    page.whiteU = (float(white->x) + 2) / float(size);
    page.whiteV = (float(white->y) + 2) / float(size);
    pages_.push_back(std::move(page));
    return true;
}

void RenderDevice::PlaceInAtlas(Texture& texture, const uint8_t* rgba, int pitch) {
    Texture::Impl* impl = texture.Get();
    if (!batching_ || pages_.empty() || !impl || !rgba || impl->width > kAtlasMaxPicture ||
        impl->height > kAtlasMaxPicture)
        return;
    // A one-pixel border repeats the edge, so filtering at the edge samples what the picture's own
    // texture gives there.
    std::optional<TextureAtlas::Place> place;
    size_t page = 0;
    for (; page < pages_.size() && !place; ++page)
        place = pages_[page].atlas->Allocate(impl->width + 2, impl->height + 2);
    if (!place && MakeAtlas())
        place = pages_[page++].atlas->Allocate(impl->width + 2, impl->height + 2);
    if (!place)
        return; // every page full: the picture draws from its own texture
    impl->atlas = pages_[page - 1].atlas;
    impl->place = *place;
    WriteAtlas(texture, rgba, pitch);
}

void RenderDevice::WriteAtlas(const Texture& texture, const uint8_t* rgba, int pitch) {
    Texture::Impl& impl = *texture.Get();
    impl.atlasReady = false;
    const int w = impl.width, h = impl.height, rowBytes = (w + 2) * 4;
    const AtlasPage* page = PageOf(&impl);
    if (!page)
        return;
    Upload u{texture.Watch(), page->texture, impl.place.x, impl.place.y, w + 2, h + 2, {}};
    u.pixels.resize(size_t(rowBytes) * size_t(h + 2));
    for (int y = -1; y <= h; ++y) {
        const uint8_t* src = rgba + size_t(std::clamp(y, 0, h - 1)) * size_t(pitch);
        uint8_t* dst = &u.pixels[size_t(y + 1) * size_t(rowBytes)];
        std::memcpy(dst + 4, src, size_t(w) * 4);
        std::memcpy(dst, src, 4);
        std::memcpy(dst + size_t(w + 1) * 4, src + size_t(w - 1) * 4, 4);
    }
    uploads_.push_back(std::move(u));
}

void RenderDevice::UploadToAtlas() {
    for (Upload& u : uploads_) {
        // A picture gone since gave its place back; a later upload may be for that place.
        std::shared_ptr<Texture::Impl> picture = u.picture.lock();
        if (!picture || picture->place.x != u.x || picture->place.y != u.y)
            continue;
        SDL_Rect r{u.x, u.y, u.width, u.height};
        if (SDL_UpdateTexture(Native(&u.page), &r, u.pixels.data(), u.width * 4) != 0)
            Log::Warning("Cannot write the atlas: ", SDL_GetError());
        else
            picture->atlasReady = true;
    }
    uploads_.clear();
}

RenderDevice::UvMap RenderDevice::BatchFor(const Texture* texture, float area, bool translucent) {
    const Texture::Impl* impl = texture ? texture->Get() : nullptr;
    // Big opaque fills stay untextured: sampling costs a software driver more per pixel than it
    // saves in calls. Big translucent ones are fades, a few frames long; drawn flat, a screen that
    // fades in would pay for compiling the driver's flat shader in its very first frame.
    // Small fills join a flat batch under way.
    bool flat = !impl && ((area > 0.125f * float(view_.width) * float(view_.height) && !translucent) ||
                          (!batchIndices_.empty() && !Native(&batchTexture_)));
    // A fill samples the white corner of the page the batch draws from, else of the first page.
    const AtlasPage* page = nullptr;
    if (impl) {
        page = impl->atlasReady ? PageOf(impl) : nullptr;
    } else if (!flat && !pages_.empty()) {
        page = &pages_.front();
        for (const AtlasPage& p : pages_)
            if (!batchIndices_.empty() && Native(&p.texture) == Native(&batchTexture_))
                page = &p;
    }
    bool shared = page != nullptr;
    const Texture* target = shared ? &page->texture : texture;
    SDL_Texture* native = Native(target);
    if (!batchIndices_.empty() && native != Native(&batchTexture_))
        Flush();
    batchTexture_ = native ? *target : Texture();
    if (!shared)
        return {};
    const float aw = float(page->atlas->Width()), ah = float(page->atlas->Height());
    if (!impl)
        return {0, 0, page->whiteU, page->whiteV};
    return {float(impl->width) / aw, float(impl->height) / ah, float(impl->place.x + 1) / aw,
            float(impl->place.y + 1) / ah};
}

void RenderDevice::BatchQuad(float left, float top, float right, float bottom, Color color, float u0,
                             float v0, float u1, float v1, const UvMap& m, bool flat) {
    SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    u0 = m.ou + u0 * m.su, u1 = m.ou + u1 * m.su, v0 = m.ov + v0 * m.sv, v1 = m.ov + v1 * m.sv;
    int base = int(batchVertices_.size());
    if (batchIndices_.empty())
        batchUnclipped_ = clips_.empty();
    batchRects_.push_back({base, int(batchIndices_.size()), left, top, right, bottom, flat && c.a == 255});
    batchVertices_.push_back(SDL_Vertex{SDL_FPoint{left, top}, c, SDL_FPoint{u0, v0}});
    batchVertices_.push_back(SDL_Vertex{SDL_FPoint{right, top}, c, SDL_FPoint{u1, v0}});
    batchVertices_.push_back(SDL_Vertex{SDL_FPoint{right, bottom}, c, SDL_FPoint{u1, v1}});
    batchVertices_.push_back(SDL_Vertex{SDL_FPoint{left, bottom}, c, SDL_FPoint{u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3})
        batchIndices_.push_back(base + i);
}

void RenderDevice::HideUnder(float left, float top, float right, float bottom) {
    // Whatever lies under an opaque fill is replaced by it, whatever was drawn between: the pixels
    // of a covered rectangle would be shaded for nothing.
    for (BatchedRect& q : batchRects_) {
        if (q.right <= q.left || q.right <= left || q.left >= right || q.bottom <= top || q.top >= bottom)
            continue;
        bool acrossX = left <= q.left && right >= q.right, acrossY = top <= q.top && bottom >= q.bottom;
        float l = q.left, t = q.top, r = q.right, b = q.bottom;
        if (acrossX && acrossY) {
            for (int i = 0; i < 6; ++i)
                batchIndices_[size_t(q.index + i)] = q.vertex; // nothing left: a point draws no pixel
            q.right = q.left;
            ++hiddenRects_;
            continue;
        }
        if (acrossX && top <= t)
            t = bottom;
        else if (acrossX && bottom >= b)
            b = top;
        else if (acrossY && left <= l)
            l = right;
        else if (acrossY && right >= r)
            r = left;
        else
            continue; // the rest would not be one rectangle
        // The uv of the part left over, from the quad's own straight mapping.
        SDL_Vertex* v = &batchVertices_[size_t(q.vertex)];
        const float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, v0 = v[0].tex_coord.y,
                    v1 = v[3].tex_coord.y;
        auto u = [&](float x) { return u0 + (u1 - u0) * ((x - q.left) / (q.right - q.left)); };
        auto w = [&](float y) { return v0 + (v1 - v0) * ((y - q.top) / (q.bottom - q.top)); };
        const float nu0 = u(l), nu1 = u(r), nv0 = w(t), nv1 = w(b);
        v[0].position = {l, t}, v[0].tex_coord = {nu0, nv0};
        v[1].position = {r, t}, v[1].tex_coord = {nu1, nv0};
        v[2].position = {r, b}, v[2].tex_coord = {nu1, nv1};
        v[3].position = {l, b}, v[3].tex_coord = {nu0, nv1};
        q.left = l, q.top = t, q.right = r, q.bottom = b;
        ++hiddenRects_;
    }
}

void RenderDevice::FoldIntoClear() {
    // The opaque flat rectangles the batch opens with, up to the first other draw.
    size_t run = 0;
    while (run < batchRects_.size() && run < 8 && batchRects_[run].index == int(6 * run) &&
           batchRects_[run].opaqueFlat && batchRects_[run].right > batchRects_[run].left)
        ++run;
    if (run == 0 || !batchUnclipped_)
        return;
    // They cover the view when every band between their top and bottom edges is covered across;
    // a pixel more on each side, as the software renderer may leave out a row on the view's edge.
    const float w = float(view_.width) + 1, h = float(view_.height) + 1;
    std::vector<float> edges{-1, h};
    for (size_t i = 0; i < run; ++i)
        for (float y : {batchRects_[i].top, batchRects_[i].bottom})
            if (y > -1 && y < h)
                edges.push_back(y);
    std::sort(edges.begin(), edges.end());
    std::vector<std::pair<float, float>> spans;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        if (!(edges[e + 1] > edges[e]))
            continue;
        spans.clear();
        for (size_t i = 0; i < run; ++i)
            if (batchRects_[i].top <= edges[e] && batchRects_[i].bottom >= edges[e + 1])
                spans.push_back({batchRects_[i].left, batchRects_[i].right});
        std::sort(spans.begin(), spans.end());
        float reach = -1;
        for (auto [l, r] : spans)
            if (l <= reach)
                reach = std::max(reach, r);
        if (reach < w)
            return;
    }
    // Drawn first and opaque, the first rectangle shows its colour wherever no later one covers it:
    // the clear can give that colour to the whole view.
    BatchedRect& first = batchRects_[0];
    const SDL_Color c = batchVertices_[size_t(first.vertex)].color;
    clearColor_ = {float(c.r) / 255.0f, float(c.g) / 255.0f, float(c.b) / 255.0f, 1};
    for (int i = 0; i < 6; ++i)
        batchIndices_[size_t(first.index + i)] = first.vertex;
    first.right = first.left;
    ++hiddenRects_;
}

void RenderDevice::Flush() {
    if (pendingClear_ && !batchIndices_.empty())
        FoldIntoClear();
    batchRects_.clear();
    if (batchIndices_.empty()) {
        batchTexture_ = {};
        return;
    }
    if (pendingClear_)
        ClearNow();
    if (SDL_RenderGeometry(renderer_, Native(&batchTexture_), batchVertices_.data(),
                           int(batchVertices_.size()), batchIndices_.data(), int(batchIndices_.size())) != 0)
        Log::Warning("Drawing failed: ", SDL_GetError());
    else
        ++drawCalls_;
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = {};
}

namespace {

constexpr int kMaxDisc = 2048; ///< largest disc picture, pixels

// True for moves, mirrors and scales, even uneven ones. A quarter turn is not included, since it
// puts its scale in b and c.
bool AxisAligned(const Mat3& xf) {
    return std::fabs(xf.b) < 1e-6f && std::fabs(xf.c) < 1e-6f;
}

// Pixel edges of an axis-aligned rectangle after `xf`, in output coordinates (y down). Edges are
// rounded, not sizes, so rectangles that share an edge tile without gaps or double blending.
struct PixelBox {
    int left, top, right, bottom;
};
// Minimum and maximum put the edges in order even when xf mirrors. Unscaled in a view 1920 high, a
// rectangle from y 100 to 150 gets top 1770 and bottom 1820; two that meet at x 10.4 both use
// column edge 10.
PixelBox ToPixels(Rect r, const Mat3& xf, float viewHeight) {
    Vec2 a = xf.Apply({r.x, r.y}), b = xf.Apply({r.x + r.w, r.y + r.h});
    return {int(std::lround(std::min(a.x, b.x))), int(std::lround(viewHeight - std::max(a.y, b.y))),
            int(std::lround(std::max(a.x, b.x))), int(std::lround(viewHeight - std::min(a.y, b.y)))};
}

} // namespace

void RenderDevice::FillPixels(int left, int top, int right, int bottom, Color color) {
    if (clippedOut_ || right <= left || bottom <= top)
        return;
    Uint8 alpha = Byte(color.a);
    if (alpha == 0)
        return;
    if (batching_) {
        if (pendingClear_ && batchIndices_.empty() && alpha == 255 && clips_.empty() && left <= 0 &&
            top <= 0 && right >= view_.width && bottom >= view_.height) {
            // An opaque fill over the whole view as the frame's first draw is the view's clear.
            clearColor_ = {color.r, color.g, color.b, 1};
            return;
        }
        // Blending an opaque colour gives the colour itself, so opaque fills join the batch too.
        UvMap m = BatchFor(nullptr, float(right - left) * float(bottom - top), alpha < 255);
        if (alpha == 255)
            HideUnder(float(left), float(top), float(right), float(bottom));
        BatchQuad(float(left), float(top), float(right), float(bottom), color, 0, 0, 0, 0, m, true);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), alpha);
    // Opaque fills replace pixels: the software renderer then fills instead of blending.
    if (alpha == 255)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect r{left, top, right - left, bottom - top};
    if (SDL_RenderFillRect(renderer_, &r) == 0)
        ++drawCalls_;
    if (alpha == 255)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Copies part of a picture to whole output pixels, with uv as fractions of the picture and v
// running down. The tint multiplies the picture's colours.
void RenderDevice::CopyPixels(const Texture& texture, Rect uv, int left, int top, int right, int bottom,
                              Color tint) {
    SDL_Texture* native = Native(&texture);
    if (!native || clippedOut_ || right <= left || bottom <= top)
        return;
    // Keep only what lies on the view, taking the matching part of the picture, so huge shapes
    // cost what is seen.
    int cl = std::max(left, 0), ct = std::max(top, 0), cr = std::min(right, view_.width),
        cb = std::min(bottom, view_.height);
    if (cr <= cl || cb <= ct)
        return;
    // Picture fraction per output pixel. A full picture drawn from -50 to 150 loses its first 50
    // columns: uv.x becomes 0.25 and uv.w 0.75.
    float fw = uv.w / float(right - left), fh = uv.h / float(bottom - top);
    uv = {uv.x + float(cl - left) * fw, uv.y + float(ct - top) * fh, float(cr - cl) * fw,
          float(cb - ct) * fh};
    left = cl, top = ct, right = cr, bottom = cb;
    float tw = float(texture.Width()), th = float(texture.Height());
    // The source is rounded to whole texels and kept at least one wide and high, so a thin slice
    // does not vanish. The batched path divides the same numbers by the picture's size and so
    // takes the same texels.
    SDL_Rect src{int(std::lround(uv.x * tw)), int(std::lround(uv.y * th)),
                 std::max(1, int(std::lround(uv.w * tw))), std::max(1, int(std::lround(uv.h * th)))};
    if (batching_) {
        UvMap m = BatchFor(&texture);
        BatchQuad(float(left), float(top), float(right), float(bottom), tint, float(src.x) / tw,
                  float(src.y) / th, float(src.x + src.w) / tw, float(src.y + src.h) / th, m);
        return;
    }
    SDL_Rect dst{left, top, right - left, bottom - top};
    SDL_SetTextureColorMod(native, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(native, Byte(tint.a));
    if (SDL_RenderCopy(renderer_, native, &src, &dst) == 0)
        ++drawCalls_;
    // The tint is stored in the texture, which other handles share, so it is reset for the next
    // draw.
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
}

// The cache is keyed by diameter. Emptying it does not harm a disc already handed out, as the
// handle keeps its picture alive.
Texture RenderDevice::Disc(int diameter) {
    // White discs with a soft one-pixel edge, made at the exact size they are drawn at: circles and
    // rounded corners are then plain unscaled copies, smooth and fast on every renderer.
    diameter = std::clamp(diameter, 1, kMaxDisc);
    auto it = discs_.find(diameter);
    if (it != discs_.end())
        return it->second;
    if (discs_.size() >= 96)
        discs_.clear(); // an animated size would otherwise keep every step
    const int n = diameter;
    // Only alpha is written below. Clear pixels stay white too, so filtering at the edge mixes in
    // no dark colour, and the tint alone gives the disc its colour.
    std::vector<uint8_t> px(size_t(n) * size_t(n) * 4, 255);
    const float r = float(n) / 2.0f;
    // Only the soft edge needs the distance: well inside is opaque, well outside clear. Each row
    // finds its edge pixels from two square roots, with a pixel to spare on each side. Big discs
    // (a snowy hill) were milliseconds of square roots in the frame that first showed them.
    const float inner = std::max(0.0f, r - 1.5f), outer = r + 1.5f;
    const float inner2 = inner * inner, outer2 = outer * outer;
    for (int y = 0; y < n; ++y) {
        uint8_t* row = &px[size_t(y) * size_t(n) * 4];
        // Distances are measured from pixel centres, hence the half.
        float dy = float(y) + 0.5f - r, dy2 = dy * dy;
        int e0 = n, e1 = -1; // pixels that may not be clear
        if (dy2 <= outer2) {
            float half = std::sqrt(outer2 - dy2);
            e0 = std::max(0, int(std::floor(r - 0.5f - half)) - 1);
            e1 = std::min(n - 1, int(std::ceil(r - 0.5f + half)) + 1);
        }
        int i0 = n, i1 = -1; // pixels surely opaque
        if (dy2 < inner2) {
            float half = std::sqrt(inner2 - dy2);
            // For n 10, r is 5 and inner 3.5. In row 5, dy is 0.5 and half about 3.46, so pixels 3
            // to 6 are set opaque without a distance of their own.
            i0 = int(std::ceil(r - 0.5f - half)) + 1;
            i1 = int(std::floor(r - 0.5f + half)) - 1;
        }
        for (int x = 0; x < n; ++x) {
            if (x < e0 || x > e1) {
                row[x * 4 + 3] = 0;
            } else if (x < i0 || x > i1) {
                // Alpha falls from 1 to 0 across the pixel around the radius: with r 5, a centre
                // 4.5 away is opaque, one 5 away half clear and one 5.5 away clear.
                float dx = float(x) + 0.5f - r;
                float d2 = dx * dx + dy2;
                row[x * 4 + 3] = d2 > outer2   ? 0
                                 : d2 < inner2 ? 255
                                               : Byte(Clamp01(r - std::sqrt(d2) + 0.5f));
            }
        }
    }
    Texture t = CreateTexture(n, n, px.data());
    // A failed disc is not cached, so the next call tries again.
    if (t)
        discs_[diameter] = t;
    return t;
}

// Without rotation or shear the edges snap to whole pixels; otherwise the rectangle is drawn as a
// mesh with its exact corners.
void RenderDevice::FillRect(Rect rect, Color color, const Mat3& xf) {
    if (AxisAligned(xf)) {
        PixelBox b = ToPixels(rect, xf, float(view_.height));
        FillPixels(b.left, b.top, b.right, b.bottom, color);
        return;
    }
    // scratch_ is shared by all the mesh-building draws. Each clears it first and has drawn or
    // batched its contents before it returns.
    scratch_.Clear();
    MeshBuilder::AddRect(scratch_, rect, color, xf);
    DrawMesh(scratch_);
}

void RenderDevice::FillRoundedRect(Rect rect, float radius, Color color, const Mat3& xf) {
    if (AxisAligned(xf)) {
        PixelBox b = ToPixels(rect, xf, float(view_.height));
        // Corners stay round under an uneven scale, because the smaller factor serves both
        // directions.
        float scale = std::min(std::fabs(xf.a), std::fabs(xf.d));
        int r = int(std::lround(std::max(0.0f, radius) * scale));
        // The radius stops at half the shorter side. A 100x40 box with radius 30 gets 20, and its
        // middle band is then empty and skipped by FillPixels.
        r = std::min({r, (b.right - b.left) / 2, (b.bottom - b.top) / 2});
        // Disc stops at 2048 pixels, so a radius above 1024 stretches the largest disc.
        Texture disc = r > 0 ? Disc(2 * r) : Texture();
        if (!disc) {
            FillPixels(b.left, b.top, b.right, b.bottom, color);
            return;
        }
        // Four disc quarters at the corners, three bands between them; no piece overlaps another.
        CopyPixels(disc, {0, 0, 0.5f, 0.5f}, b.left, b.top, b.left + r, b.top + r, color);
        CopyPixels(disc, {0.5f, 0, 0.5f, 0.5f}, b.right - r, b.top, b.right, b.top + r, color);
        CopyPixels(disc, {0, 0.5f, 0.5f, 0.5f}, b.left, b.bottom - r, b.left + r, b.bottom, color);
        CopyPixels(disc, {0.5f, 0.5f, 0.5f, 0.5f}, b.right - r, b.bottom - r, b.right, b.bottom, color);
        // The bands begin exactly where the quarters end; an overlap would show as a darker strip
        // in a translucent colour.
        FillPixels(b.left + r, b.top, b.right - r, b.top + r, color);
        FillPixels(b.left, b.top + r, b.right, b.bottom - r, color);
        FillPixels(b.left + r, b.bottom - r, b.right - r, b.bottom, color);
        return;
    }
    scratch_.Clear();
    MeshBuilder::AddRoundedRect(scratch_, rect, radius, color, xf);
    DrawMesh(scratch_);
}

// Takes one of three ways: a disc copy, pixel rows for sizes above kMaxDisc, or a mesh for
// ellipses that are turned or sheared.
void RenderDevice::FillEllipse(Vec2 center, Vec2 radii, Color color, const Mat3& xf) {
    // Equal radii alone do not make a circle. The matrix must also scale both axes alike and keep
    // them at right angles; the tolerance grows with the scale, so large and small matrices are
    // judged the same way.
    bool circle = std::fabs(std::fabs(radii.x) - std::fabs(radii.y)) < 1e-6f &&
                  std::fabs(xf.a * xf.a + xf.b * xf.b - (xf.c * xf.c + xf.d * xf.d)) <
                      1e-4f * (xf.a * xf.a + xf.b * xf.b) &&
                  std::fabs(xf.a * xf.c + xf.b * xf.d) < 1e-4f * (xf.a * xf.a + xf.b * xf.b);
    if (AxisAligned(xf) || circle) {
        // A circle under any rotation, or an ellipse along the axes: one copy of a disc.
        Vec2 c = xf.Apply(center);
        float rx = circle ? std::fabs(radii.x) * MeshBuilder::Scale(xf) : std::fabs(radii.x * xf.a);
        float ry = circle ? rx : std::fabs(radii.y * xf.d);
        int w = int(std::lround(2 * rx)), h = int(std::lround(2 * ry));
        if (w <= 0 || h <= 0)
            return;
        // A circle of radius 10 at (100, 200) in a view 1920 high goes to left 90, top 1710.
        int left = int(std::lround(c.x - float(w) / 2)),
            top = int(std::lround(float(view_.height) - c.y - float(h) / 2));
        if (std::max(w, h) > kMaxDisc) {
            // Larger than any disc picture: fill the visible rows of it exactly.
            float cy = float(view_.height) - c.y;
            int y0 = std::max(0, top), y1 = std::min(view_.height, top + h);
            for (int y = y0; y < y1; ++y) {
                // Height of the row's centre as a fraction of the vertical radius. At 0.6 the row
                // reaches 0.8 of the horizontal radius to each side, and at 1 or more it misses
                // the shape.
                float dy = (float(y) + 0.5f - cy) / ry;
                if (std::fabs(dy) >= 1)
                    continue;
                float half = rx * std::sqrt(1 - dy * dy);
                int x0 = std::max(0, int(std::lround(c.x - half))),
                    x1 = std::min(view_.width, int(std::lround(c.x + half)));
                // Each row is filled once and touches no other, so translucent colours blend
                // evenly.
                FillPixels(x0, y, x1, y + 1, color);
            }
            return;
        }
        // Made for the longer side, so an ellipse only ever shrinks the disc and never blurs it by
        // stretching.
        if (Texture disc = Disc(std::max(w, h)))
            CopyPixels(disc, {0, 0, 1, 1}, left, top, left + w, top + h, color);
        return;
    }
    scratch_.Clear();
    MeshBuilder::AddEllipse(scratch_, center, radii, color, xf);
    DrawMesh(scratch_);
}

void RenderDevice::FillPolygon(std::span<const Vec2> outline, Color color, const Mat3& xf) {
    scratch_.Clear();
    MeshBuilder::AddPolygon(scratch_, outline, color, xf);
    DrawMesh(scratch_);
}

void RenderDevice::DrawPolyline(std::span<const LinePoint> points, bool loop, int capSegments,
                                const Mat3& xf) {
    scratch_.Clear();
    MeshBuilder::AddPolyline(scratch_, points, loop, capSegments, xf);
    DrawMesh(scratch_);
}

// The corners run from bottom left to bottom right, top right and top left in y-up coordinates.
// DrawTextureQuad and CopyRectangle depend on this order.
void RenderDevice::DrawTexture(const Texture& texture, Rect rect, Color tint, Rect uv, bool flipX,
                               bool flipY) {
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.w, rect.y},
                             {rect.x + rect.w, rect.y + rect.h},
                             {rect.x, rect.y + rect.h}};
    DrawTextureQuad(texture, corners, tint, uv, flipX, flipY);
}

// Tries to draw the quad as an SDL copy. True means it is dealt with, also when it is too thin to
// show or SDL refuses it; false means nothing was drawn and the caller has to use geometry. The
// texture must be valid.
bool RenderDevice::CopyRectangle(const Texture& texture, const Vec2 corners[4], Color tint, Rect uv,
                                 bool flipX, bool flipY) {
    // Output coordinates, y down.
    const float h = float(view_.height);
    Vec2 p0{corners[0].x, h - corners[0].y}, p1{corners[1].x, h - corners[1].y},
        p2{corners[2].x, h - corners[2].y}, p3{corners[3].x, h - corners[3].y};
    // right follows the bottom edge, and down runs along the left side from the top corner to the
    // bottom one.
    Vec2 right = p1 - p0, down = p0 - p3;
    float w = right.Length(), ht = down.Length();
    if (w < 1e-4f || ht < 1e-4f)
        return true; // nothing to draw
    // Copies take whole texels; parts of pictures that split texels go the geometry way.
    float tx0 = uv.x * float(texture.Width()), ty0 = uv.y * float(texture.Height());
    // On a picture 100 wide, uv.x 0.25 falls on texel 25 and passes; 0.255 falls at 25.5 and goes
    // to geometry.
    float tx1 = (uv.x + uv.w) * float(texture.Width()), ty1 = (uv.y + uv.h) * float(texture.Height());
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
    if (!whole(tx0) || !whole(ty0) || !whole(tx1) || !whole(ty1) || std::round(tx1) <= std::round(tx0) ||
        std::round(ty1) <= std::round(ty0))
        return false;
    // A copy can only be a rectangle: the sides must meet at right angles, and the fourth corner
    // must lie where the other three put it.
    if (std::fabs(Vec2::Dot(right, down)) > 1e-3f * w * ht || (p2 - (p1 - down)).SqrLength() > 1e-4f)
        return false;
    // Rotation (clockwise on screen) that takes the image's right edge to `right`; a mirror image
    // then shows as `down` pointing against the rotated down direction.
    float angle = std::atan2(right.y, right.x);
    Vec2 rotatedDown{-std::sin(angle), std::cos(angle)};
    bool mirror = Vec2::Dot(rotatedDown, down) < 0;
    // A mirrored quad that also asks for flipY has the two cancel out, so no vertical flip is
    // passed on.
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) ^ ((flipY != mirror) ? SDL_FLIP_VERTICAL : 0);
    float degrees = angle * kRad2Deg;
    // An angle of 89.9995 degrees becomes 90.
    float quarter = std::round(degrees / 90.0f) * 90.0f;
    if (std::fabs(degrees - quarter) < 1e-3f)
        degrees = quarter; // exact quarter turns stay exact
    // A plain copy is clipped by the renderer, so any size is cheap; turned and mirrored copies go
    // through a temporary picture of the drawn size in software, so big ones take the geometry way.
    bool plain = degrees == 0 && flip == 0;
    if (!plain && w * ht > 4.0f * float(view_.width) * float(view_.height))
        return false;
    // SDL turns a copy about the centre of its target, so the target is the unturned rectangle
    // placed around the quad's own centre.
    Vec2 centre = (p0 + p2) * 0.5f;
    SDL_FRect dst{centre.x - w / 2, centre.y - ht / 2, w, ht};
    float tw = float(texture.Width()), th = float(texture.Height());
    SDL_Rect src{int(std::lround(uv.x * tw)), int(std::lround(uv.y * th)), int(std::lround(uv.w * tw)),
                 int(std::lround(uv.h * th))};
    SDL_Texture* native = Native(&texture);
    SDL_SetTextureColorMod(native, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(native, Byte(tint.a));
    int rc = plain ? SDL_RenderCopyF(renderer_, native, &src, &dst)
                   : SDL_RenderCopyExF(renderer_, native, &src, &dst, double(degrees), nullptr,
                                       SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    if (rc != 0)
        Log::Warning("Drawing failed: ", SDL_GetError());
    else
        ++drawCalls_;
    return true;
}

// Draws a picture on four corners given in DrawTexture's order. Quads off the view are dropped,
// huge ones split, and the rest goes to CopyRectangle or, when batched or not fit for a copy, to a
// two-triangle mesh.
void RenderDevice::DrawTextureQuad(const Texture& texture, const Vec2 corners[4], Color tint, Rect uv,
                                   bool flipX, bool flipY) {
    if (!texture.Valid() || clippedOut_)
        return;
    // Pictures blown up far past the view are cut into quarters and the unseen ones dropped: SDL's
    // software renderer cannot copy a picture tens of thousands of pixels wide.
    Vec2 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, corners[i].x), std::min(lo.y, corners[i].y)};
        hi = {std::max(hi.x, corners[i].x), std::max(hi.y, corners[i].y)};
    }
    const float vw = float(view_.width), vh = float(view_.height);
    // A corner at infinity would make the splitting below meaningless, so bounds that are not
    // finite end here too.
    if (hi.x < 0 || hi.y < 0 || lo.x > vw || lo.y > vh || !std::isfinite(lo.x + lo.y + hi.x + hi.y))
        return;
    // For a 1080x1920 view this is 7680 pixels. A quad 20000 wide is halved to 10000 and again to
    // 5000, with parts off the view dropped at each step.
    const float limit = 4 * std::max(vw, vh);
    // Halves keep at least two texels across, since the software renderer drops thinner slices.
    bool splitX = hi.x - lo.x > limit && uv.w * float(texture.Width()) >= 4;
    bool splitY = hi.y - lo.y > limit && uv.h * float(texture.Height()) >= 4;
    if (splitX || splitY) {
        auto at = [&](float s, float t) {
            // Point at (s, t) of the quad, s along the bottom edge, t up the side.
            return Vec2::Lerp(Vec2::Lerp(corners[0], corners[1], s), Vec2::Lerp(corners[3], corners[2], s),
                              t);
        };
        // A direction that is not split has a step of 1, so its loop runs once.
        const float ds = splitX ? 0.5f : 1.0f, dt = splitY ? 0.5f : 1.0f;
        for (float s0 = 0; s0 < 1; s0 += ds)
            for (float t0 = 0; t0 < 1; t0 += dt) {
                Vec2 part[4] = {at(s0, t0), at(s0 + ds, t0), at(s0 + ds, t0 + dt), at(s0, t0 + dt)};
                // The image area of this part: flips mirror which half it takes; v runs down.
                float us = flipX ? 1 - ds - s0 : s0, vt = flipY ? t0 : 1 - dt - t0;
                // t runs up and v runs down, so without a flip the lower half (t0 0) takes v from
                // 0.5. With flipX the left half takes the picture's right half.
                Rect partUv{uv.x + us * uv.w, uv.y + vt * uv.h, uv.w * ds, uv.h * dt};
                // This ends because each round halves the size on screen and the texels taken, and
                // splitting stops below the size limit or below four texels.
                DrawTextureQuad(texture, part, tint, partUv, flipX, flipY);
            }
        return;
    }
    // Rectangular pictures, turned or not, are copies: smooth, and faster in software, whose
    // geometry path samples without filtering and takes quarter-turned quads for unrotated ones.
    // Batched, every picture is geometry: the graphics driver samples it as it would a copy.
    if (!batching_ && CopyRectangle(texture, corners, tint, uv, flipX, flipY))
        return;
    scratch_.Clear();
    MeshBuilder::AddQuad(scratch_, corners, tint, uv, flipX, flipY);
    DrawMesh(scratch_, &texture);
}

// Narrows the clip to the overlap with the one in force. Every entry on the stack is thus a
// complete clip, and PopClip can go back to the one below without working anything out.
void RenderDevice::PushClip(Rect rect) {
    // A negative size is turned round: x 10 with width -4 becomes x 6 with width 4.
    if (rect.w < 0) {
        rect.x += rect.w;
        rect.w = -rect.w;
    }
    if (rect.h < 0) {
        rect.y += rect.h;
        rect.h = -rect.h;
    }
    if (!clips_.empty()) {
        const Rect& o = clips_.back();
        float x0 = std::max(rect.x, o.x), y0 = std::max(rect.y, o.y);
        float x1 = std::min(rect.x + rect.w, o.x + o.w), y1 = std::min(rect.y + rect.h, o.y + o.h);
        // Rectangles that do not meet give a size of zero, which SetClip turns into clippedOut_.
        rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(rect);
    ApplyClip();
}

void RenderDevice::PopClip() {
    if (clips_.empty()) {
        Log::Warning("PopClip without PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

// Queued vertices were drawn under the old clip, so they go out before it changes.
void RenderDevice::ApplyClip() {
    Flush();
    SetClip();
}

// Does not flush, because ClearNow calls it from within Flush while the batch is still waiting.
void RenderDevice::SetClip() {
    clippedOut_ = false;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    // Pixels whose centres lie inside the rectangle.
    int x0 = int(std::lround(r.x)), x1 = int(std::lround(r.x + r.w));
    // The upper edge, y plus height, becomes the smaller row: in a view 1920 high, y 100 with
    // height 50 clips rows 1770 to 1819.
    int top = int(std::lround(float(view_.height) - (r.y + r.h)));
    int bottom = int(std::lround(float(view_.height) - r.y));
    if (x1 <= x0 || bottom <= top) {
        // SDL keeps its previous rectangle here. The draw methods check this flag and return
        // before they reach it.
        clippedOut_ = true;
        return;
    }
    SDL_Rect clip{x0, top, x1 - x0, bottom - top};
    SDL_RenderSetClipRect(renderer_, &clip);
}

Texture RenderDevice::Wrap(SDL_Surface* surface, const char* what) {
    if (!surface)
        return {};
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    if (!tex) {
        SDL_FreeSurface(surface);
        Log::Error("Cannot make a texture for ", what, ": ", SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Texture t(std::make_shared<Texture::Impl>(tex, w, h, alive_));
    if (batching_ && !pages_.empty() && w <= kAtlasMaxPicture && h <= kAtlasMaxPicture) {
        // The same conversion SDL makes for the texture: colour keys become alpha.
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0)) {
            if (SDL_LockSurface(rgba) == 0) {
                PlaceInAtlas(t, static_cast<const uint8_t*>(rgba->pixels), rgba->pitch);
                SDL_UnlockSurface(rgba);
            }
            SDL_FreeSurface(rgba);
        }
    }
    SDL_FreeSurface(surface);
    return t;
}

Texture RenderDevice::LoadTexture(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end())
        return it->second;
    SDL_Surface* surface = ImageLibrary::LoadFile(path.c_str());
    if (!surface) {
        if (!failed_[path]) {
            failed_[path] = true;
            Log::Error("Cannot load image ", path, ": ", IMG_GetError());
        }
        return {};
    }
    Texture t = Wrap(surface, path.c_str());
    if (t)
        images_[path] = t;
    return t;
}

// Cached by glyph. Failures share failed_ with the image paths, and the prefix keeps the two kinds
// of key apart.
Texture RenderDevice::EmojiTexture(const std::string& glyph) {
    auto it = emoji_.find(glyph);
    if (it != emoji_.end())
        return it->second;
    Texture t = Wrap(TextRasterizer::RenderEmoji(glyph), "an emoji");
    if (t)
        emoji_[glyph] = t;
    else if (!glyph.empty() && !failed_["emoji:" + glyph]) {
        failed_["emoji:" + glyph] = true;
        Log::Warning("Cannot draw emoji \"", glyph, "\"");
    }
    return t;
}

// Texts are not cached: each call renders and uploads a new picture, so a caller should hold on to
// the handle while the text stays the same.
Texture RenderDevice::MakeText(const std::string& text, const TextStyle& style) {
    if (text.empty())
        return {};
    return Wrap(TextRasterizer::Render(text, style), "a text");
}

// rgba is tightly packed, width * 4 bytes a row. It may be null, and then neither the texture nor
// the atlas is given any pixels.
Texture RenderDevice::CreateTexture(int width, int height, const uint8_t* rgba, bool streaming) {
    if (width <= 0 || height <= 0)
        return {};
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                          streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        Log::Error("Cannot create a ", width, "x", height, " texture: ", SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (rgba)
        SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    Texture t(std::make_shared<Texture::Impl>(tex, width, height, alive_));
    if (!streaming) // streaming pictures change often: they keep to their own texture
        PlaceInAtlas(t, rgba, width * 4);
    return t;
}

bool RenderDevice::UpdateTexture(const Texture& texture, const uint8_t* rgba) {
    Flush(); // the batch may still draw its old pixels
    SDL_Texture* tex = Native(&texture);
    if (!tex || !rgba)
        return false;
    if (PageOf(texture.Get()))
        WriteAtlas(texture, rgba, texture.Width() * 4);
    return SDL_UpdateTexture(tex, nullptr, rgba, texture.Width() * 4) == 0;
}

// Drops only the cache's reference, so handles held elsewhere go on drawing. The next LoadTexture
// reads the file again and may log a failure anew.
void RenderDevice::ReleaseTexture(const std::string& path) {
    images_.erase(path);
    failed_.erase(path);
}

// A use count of 1 means that only the cache holds the picture. Vertices already batched from the
// atlas stay right, because places are rewritten only after BeginFrame's flush. Discs are left
// out, as Disc limits their number itself.
size_t RenderDevice::ReleaseUnused() {
    size_t n = 0;
    for (auto* cache : {&images_, &emoji_}) {
        for (auto it = cache->begin(); it != cache->end();) {
            if (it->second.UseCount() <= 1) {
                it = cache->erase(it);
                ++n;
            } else {
                ++it;
            }
        }
    }
    return n;
}

// Reads the whole output, bars included, as tightly packed RGBA. The batch and a pending clear go
// out first, or the picture would lack the latest draws.
bool RenderDevice::ReadOutput(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = view_.outputWidth;
    height = view_.outputHeight;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    Flush();
    if (pendingClear_)
        ClearNow();
    // A null rectangle reads the viewport, so widen it to the whole output for the read.
    SDL_RenderSetViewport(renderer_, nullptr);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), width * 4);
    SDL_Rect vp{view_.x, view_.y, view_.width, view_.height};
    SDL_RenderSetViewport(renderer_, &vp);
    ApplyClip();
    if (rc != 0) {
        Log::Error("Cannot read the frame back: ", SDL_GetError());
        return false;
    }
    // Blending can leave any alpha in the target, so each pixel is made opaque for the reader.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

// Coordinates count from the view's lower left corner, so y 0 in a view 1920 high reads its row
// 1919. Points in the bars can be read too; points off the output and failed reads give
// Color::Clear().
Color RenderDevice::ReadPixel(int x, int y) {
    SDL_Rect px{view_.x + x, view_.y + view_.height - 1 - y, 1, 1};
    if (px.x < 0 || px.y < 0 || px.x >= view_.outputWidth || px.y >= view_.outputHeight)
        return Color::Clear();
    uint8_t p[4] = {};
    Flush();
    if (pendingClear_)
        ClearNow();
    SDL_RenderSetViewport(renderer_, nullptr);
    int rc = SDL_RenderReadPixels(renderer_, &px, SDL_PIXELFORMAT_ABGR8888, p, 4);
    SDL_Rect vp{view_.x, view_.y, view_.width, view_.height};
    SDL_RenderSetViewport(renderer_, &vp);
    // The viewport was changed for the read, so the clip is set again along with it.
    ApplyClip();
    if (rc != 0)
        return Color::Clear();
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, 1.0f};
}

bool RenderDevice::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadOutput(rgba, w, h))
        return false;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::Error("Cannot make the screenshot ", path, ": ", SDL_GetError());
        return false;
    }
    int rc = ImageLibrary::SavePngFile(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Cannot write the screenshot ", path, ": ", IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng

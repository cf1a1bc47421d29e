#pragma once

#include "engine/core/Math.h"
#include "engine/platform/GameView.h"
#include "engine/platform/Mesh.h"
#include "engine/platform/TextStyle.h"
#include "engine/platform/Texture.h"
#include "engine/platform/TextureAtlas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Vertex;

namespace eng {

/// What the engine draws with. All positions are game-view pixels with origin at the view's
/// bottom-left, y up; the device maps them into the letterboxed view of the output. Colours are
/// per vertex and multiply textures, so they tint, fade and make gradients.
///
/// A frame is BeginFrame, any draws, then EndFrame (which shows it in a window).
class RenderDevice {
public:
    /// An offscreen device drawing into memory with the software renderer, for headless runs,
    /// tools and tests. Null (logged) when it cannot be made.
    /// `isScreen` false makes a side canvas (pictures made by tools) that leaves Screen alone.
    static std::unique_ptr<RenderDevice> CreateOffscreen(int width, int height, bool isScreen = true);
    /// A device drawing into `window` at its full output resolution (sharp on HiDPI screens).
    /// Falls back to the software renderer when no accelerated one exists.
    static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Re-reads the output size (after a window resize) and refits the game view; the screen's
    /// device also updates Screen. True when the view changed.
    bool RefreshOutput();
    const GameView& View() const { return view_; }
    int Width() const { return view_.width; }
    int Height() const { return view_.height; }
    bool Offscreen() const { return surface_ != nullptr; }

    /// Clears the whole output to `bars` (the letterbox) and the game view to `clear`; resets the
    /// clip stack.
    void BeginFrame(Color clear, Color bars = Color::Black());
    /// Finishes the frame: presents it in a window; offscreen, makes sure the pixels are written.
    /// `show` false hands the frame to the driver without putting it on screen.
    void EndFrame(bool show = true);

    // Geometry ---------------------------------------------------------------------------------
    void DrawMesh(const Mesh& mesh, const Texture* texture = nullptr);
    void DrawGeometry(std::span<const Vertex> vertices, std::span<const int> indices,
                      const Texture* texture = nullptr);
    void FillRect(Rect rect, Color color, const Mat3& xf = {});
    void FillRoundedRect(Rect rect, float radius, Color color, const Mat3& xf = {});
    void FillEllipse(Vec2 center, Vec2 radii, Color color, const Mat3& xf = {});
    void FillCircle(Vec2 center, float radius, Color color, const Mat3& xf = {}) {
        FillEllipse(center, {radius, radius}, color, xf);
    }
    /// Convex or concave outline, either winding.
    void FillPolygon(std::span<const Vec2> outline, Color color, const Mat3& xf = {});
    /// Thick line with width and colour per point; see MeshBuilder::AddPolyline.
    void DrawPolyline(std::span<const LinePoint> points, bool loop = false, int capSegments = 0,
                      const Mat3& xf = {});
    /// `texture` stretched over `rect`, `uv` selecting part of it (top-left origin, 0..1).
    void DrawTexture(const Texture& texture, Rect rect, Color tint = Color::White(), Rect uv = {0, 0, 1, 1},
                     bool flipX = false, bool flipY = false);
    /// `texture` on an arbitrary quad (bottom-left, bottom-right, top-right, top-left corners), for
    /// rotated and skewed sprites.
    void DrawTextureQuad(const Texture& texture, const Vec2 corners[4], Color tint = Color::White(),
                         Rect uv = {0, 0, 1, 1}, bool flipX = false, bool flipY = false);

    // Clipping ---------------------------------------------------------------------------------
    /// Restricts drawing to `rect` intersected with the current clip, until the matching PopClip.
    void PushClip(Rect rect);
    void PopClip();

    // Textures ---------------------------------------------------------------------------------
    /// A PNG (or any image SDL_image reads), cached by path. An empty handle when it cannot be
    /// read; the error is logged once per path.
    Texture LoadTexture(const std::string& path);
    /// A colour emoji sequence ("🍎", "🇯🇵", "👍🏽", "❤️") at the emoji font's bitmap size,
    /// cached. Sequences the font does not know are drawn as text glyphs.
    Texture EmojiTexture(const std::string& glyph);
    /// A new texture with the text drawn in `style` (not cached: the caller keeps it while the
    /// text is unchanged). The style colour's alpha is not baked in; pass it as the draw tint.
    Texture MakeText(const std::string& text, const TextStyle& style);
    /// A texture from straight-alpha RGBA bytes (4 per pixel, rows top to bottom), e.g. for pictures
    /// changed pixel by pixel. `streaming` textures can be updated with UpdateTexture.
    Texture CreateTexture(int width, int height, const uint8_t* rgba, bool streaming = false);
    bool UpdateTexture(const Texture& texture, const uint8_t* rgba);
    /// Drops the cached texture of `path` (it stays alive while someone else holds it).
    void ReleaseTexture(const std::string& path);
    /// Drops cached textures nobody else holds; returns how many went.
    size_t ReleaseUnused();
    size_t CachedTextures() const { return images_.size() + emoji_.size(); }

    // Read-back --------------------------------------------------------------------------------
    /// PNG of the whole output at its pixel size. Call after the frame's draws and before
    /// EndFrame (a window's picture is gone once presented; offscreen it stays).
    bool SaveScreenshot(const std::string& path);
    /// The whole output as RGBA bytes, rows top to bottom; same timing rule as SaveScreenshot.
    bool ReadOutput(std::vector<uint8_t>& rgba, int& width, int& height);
    /// One pixel at game-view coordinates (bottom-left origin), alpha always 1. For tests and tools:
    /// each call reads back from the renderer.
    Color ReadPixel(int x, int y);

    /// Draw calls issued since BeginFrame.
    int DrawCalls() const { return drawCalls_; }
    /// Batched rectangles dropped or cut since BeginFrame because a later opaque fill covers them.
    int HiddenRects() const { return hiddenRects_; }

    /// Batched drawing gathers consecutive fills, copies and geometry that share a texture into one
    /// draw call. On for window devices, where each call costs the graphics driver far more than its
    /// pixels; off offscreen, where the software renderer's own fills and copies are exact and fast.
    /// While batching, small pictures made from pixels (texts, emoji, discs, small images) also get a
    /// copy in a shared atlas texture, and fills draw from its white corner, so shapes and pictures
    /// one after another share a draw call. The atlas is a few pages, each made when the ones before
    /// are full: a page costs the driver its whole size in memory to make.
    void SetBatching(bool on);
    bool Batching() const { return batching_; }
    /// Pictures with a copy in the atlas (0 without one).
    int AtlasPictures() const;
    /// Atlas pages made so far.
    int AtlasPages() const { return int(pages_.size()); }

private:
    RenderDevice(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, bool isScreen);
    /// Flushes, then sets the renderer's clip from the clip stack.
    void ApplyClip();
    void SetClip();
    /// Output-pixel rectangle (y down, right and bottom exclusive) in a flat colour.
    void FillPixels(int left, int top, int right, int bottom, Color color);
    void CopyPixels(const Texture& texture, Rect uv, int left, int top, int right, int bottom, Color tint);
    Texture Disc(int diameter);
    /// Draws the quad as a (turned, mirrored) copy when it is a rectangle; false otherwise.
    bool CopyRectangle(const Texture& texture, const Vec2 corners[4], Color tint, Rect uv, bool flipX,
                       bool flipY);
    Texture Wrap(SDL_Surface* surface, const char* what);
    /// Where a texture's uv lands in the texture the batch draws from: u' = offset + u * scale.
    struct UvMap {
        float su = 1, sv = 1, ou = 0, ov = 0;
    };
    /// Room in the batch for geometry of `texture` (null: untextured, covering about `area` pixels);
    /// flushes a batch of another texture.
    UvMap BatchFor(const Texture* texture, float area = 0, bool translucent = false);
    /// Adds a quad in output pixels (y down) with uv corners to the batch.
    void BatchQuad(float left, float top, float right, float bottom, Color color, float u0, float v0,
                   float u1, float v1, const UvMap& map, bool flat = false);
    /// An opaque fill of the output rectangle is about to join the batch: what of the batch's
    /// rectangles it covers can never be seen, so it is dropped, or cut off where it leaves one
    /// rectangle.
    void HideUnder(float left, float top, float right, float bottom);
    /// Before the frame's first draw call: when opaque flat rectangles the batch starts with cover
    /// the whole view, the first of them becomes the clear colour instead of shaded pixels.
    void FoldIntoClear();
    /// Draws what the batch holds.
    void Flush();
    /// Clears the output as BeginFrame asked; batched frames wait for their first draw, which may
    /// cover the whole view and so take the place of the view's fill.
    void ClearNow();
    /// Adds an atlas page; false when none can be made (or there are enough).
    bool MakeAtlas();
    struct AtlasPage;
    /// The page holding `impl`'s copy, or null.
    const AtlasPage* PageOf(const Texture::Impl* impl) const;
    /// Gives a small enough picture a place in the atlas and queues its straight-alpha RGBA rows.
    void PlaceInAtlas(Texture& texture, const uint8_t* rgba, int pitch);
    /// Queues the picture's pixels for its place; it draws from its own texture until they are in.
    void WriteAtlas(const Texture& texture, const uint8_t* rgba, int pitch);
    /// Writes the queued pixels, at the start of a frame: written while the driver still draws from
    /// the atlas, each write waited for the drawing to finish.
    void UploadToAtlas();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;      ///< offscreen target, owned
    std::shared_ptr<void> surfacePixels_; ///< the offscreen target's pixels, owned
    std::shared_ptr<int> alive_;
    GameView view_;
    std::vector<Rect> clips_;
    bool clippedOut_ = false; ///< the current clip is empty: draws are skipped
    std::map<std::string, Texture> images_;
    std::map<std::string, Texture> emoji_;
    std::map<std::string, bool> failed_;
    Mesh scratch_;
    std::map<int, Texture> discs_;        ///< white anti-aliased discs by diameter
    std::vector<SDL_Vertex> sdlVertices_; ///< converted vertices, reused between calls
    int drawCalls_ = 0;
    bool batching_ = false;
    Texture batchTexture_;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    /// The batch's axis-aligned quads (as BatchQuad made them), in output pixels.
    struct BatchedRect {
        int vertex; ///< first of its four vertices
        int index;  ///< first of its six indices
        float left, top, right, bottom;
        bool opaqueFlat; ///< one opaque colour, no picture
    };
    std::vector<BatchedRect> batchRects_;
    int hiddenRects_ = 0;
    bool batchUnclipped_ = false; ///< the batch draws with no clip: it may cover the whole view
    bool isScreen_ = true;
    struct AtlasPage {
        std::shared_ptr<TextureAtlas> atlas;
        Texture texture;
        float whiteU = 0, whiteV = 0; ///< a texel of the page's white corner
    };
    std::vector<AtlasPage> pages_;
    bool atlasFailed_ = false;
    bool pendingClear_ = false;
    Color clearColor_, barsColor_;
    struct Upload {
        std::weak_ptr<Texture::Impl> picture;
        Texture page;
        int x, y, width, height; ///< the place, border included
        std::vector<uint8_t> pixels;
    };
    std::vector<Upload> uploads_;
};

} // namespace eng

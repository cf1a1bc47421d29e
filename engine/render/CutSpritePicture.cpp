/*
 * Multiplies a cutout's mask into a sprite's alpha and keeps the result as a texture. Get works in
 * stages: it reads the source pixels when the sprite changes or a shape needs finer ones, calls
 * Build when the mask or placement changes, then creates or updates the texture. When nothing
 * changed it returns the cached texture. Build samples the mask through MaskAt for each texel and
 * relies on Get having checked the mask and source.
 */
#include "engine/render/CutSpritePicture.h"

#include "engine/core/Log.h"
#include "engine/platform/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpritePixels.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Bilinear between mask pixel centres, so the cut's edge is as smooth as the mask allows.
float MaskAt(const SpriteCutout::Alpha& m, Vec2 p) {
    // Outside the mask's area nothing is cut, so the sprite keeps its full alpha there.
    const Rect& a = m.area;
    if (p.x < a.x || p.y < a.y || p.x > a.x + a.w || p.y > a.y + a.h)
        return 1;
    // Mask rows run from the top while y points up, so v is measured from the area's top edge. The
    // half shift puts whole numbers on pixel centres: with 4 pixels over 4 units, a point 1.5
    // units from the left gives u = 1, exactly the second pixel.
    float u = (p.x - a.x) / a.w * m.width - 0.5f, v = (a.y + a.h - p.y) / a.h * m.height - 0.5f;
    int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    float fx = u - x0, fy = v - y0;
    auto at = [&m](int x, int y) {
        // Points within half a pixel of the border would read a neighbour outside the mask; they
        // reuse the edge pixel.
        x = std::clamp(x, 0, m.width - 1);
        y = std::clamp(y, 0, m.height - 1);
        return m.values[size_t(y) * size_t(m.width) + size_t(x)] / 255.0f;
    };
    float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// MaskAt divides by the area's sides and reads values, so both must hold before Build runs.
bool Usable(const SpriteCutout::Alpha& m) {
    return m.values && m.width > 0 && m.height > 0 && m.area.w > 0 && m.area.h > 0;
}

} // namespace

Texture CutSpritePicture::Get(RenderDevice& device, const std::shared_ptr<Sprite>& sprite, Rect bounds,
                              bool flipX, bool flipY, const SpriteCutout& cutout) {
    // Written as a negated test so that NaN sizes are refused too.
    if (!sprite || !(bounds.w > 0) || !(bounds.h > 0))
        return {};
    SpriteCutout::Alpha alpha = cutout.CutoutAlpha();
    if (!Usable(alpha))
        return {};
    // Shapes are rasterized at least as finely as the mask, so a stretched shape keeps sharp edges.
    int minW = 0, minH = 0;
    if (sprite->IsShape()) {
        // A mask 64 pixels wide over 1 unit asks for 128 pixels across a shape 2 units wide.
        minW = static_cast<int>(std::ceil(bounds.w * alpha.width / alpha.area.w));
        minH = static_cast<int>(std::ceil(bounds.h * alpha.height / alpha.area.h));
    }
    // The address alone could match a new sprite allocated where an old one was freed, so the weak
    // reference must still be alive. A missing source counts as the same sprite, which keeps a
    // failed read from being tried and logged on each call. The needed size is capped at kMaxSide,
    // or a shape wanting more would be read again every time.
    bool sameSprite = spriteKey_ == sprite.get() && !sprite_.expired() &&
                      (!source_ || !sprite->IsShape() ||
                       (source_->width >= std::min(minW, SpritePixels::kMaxSide) &&
                        source_->height >= std::min(minH, SpritePixels::kMaxSide)));
    if (!sameSprite) {
        sprite_ = sprite;
        spriteKey_ = sprite.get();
        source_ = SpritePixels::Read(*sprite, minW, minH);
        failed_ = false;
        // Dropping the old texture makes the code below build and upload again, even if mask and
        // bounds are unchanged.
        texture_ = {};
        if (!source_ || !source_->Valid()) {
            source_.reset();
            failed_ = true;
            Log::Warning("Cannot read the pixels of sprite \"", sprite->name, "\" to cut it");
        }
    }
    if (failed_)
        return {};
    bool fresh = texture_.Valid() && device_ == &device;
    if (fresh && cutout_ == &cutout && version_ == alpha.version && bounds_ == bounds &&
        area_ == alpha.area && flipX_ == flipX && flipY_ == flipY)
        return texture_;
    Build(bounds, flipX, flipY, alpha);
    // A texture can be updated in place while its size stays the same; a new size or another
    // device needs a new one.
    if (!fresh || texture_.Width() != width_ || texture_.Height() != height_) {
        texture_ = device.CreateTexture(width_, height_, rgba_.data(), /*streaming=*/true);
        device_ = &device;
        if (!texture_) {
            failed_ = true;
            return {};
        }
    } else if (!device.UpdateTexture(texture_, rgba_.data())) {
        Log::Warning("Cannot update the cut picture of sprite \"", sprite->name, "\"");
    }
    cutout_ = &cutout;
    version_ = alpha.version;
    bounds_ = bounds;
    area_ = alpha.area;
    flipX_ = flipX;
    flipY_ = flipY;
    return texture_;
}

void CutSpritePicture::Build(Rect b, bool flipX, bool flipY, const SpriteCutout::Alpha& alpha) {
    const ImagePixels& src = *source_;
    width_ = std::min(src.width, SpritePixels::kMaxSide);
    height_ = std::min(src.height, SpritePixels::kMaxSide);
    rgba_.resize(size_t(width_) * size_t(height_) * 4);
    for (int y = 0; y < height_; ++y) {
        // Picks source rows by integer scaling: 8 rows shrunk to 4 read rows 0, 2, 4 and 6. At
        // equal sizes it is a plain copy.
        int sy = y * src.height / height_;
        for (int x = 0; x < width_; ++x) {
            int sx = x * src.width / width_;
            const uint8_t* in = src.rgba.data() + (size_t(sy) * size_t(src.width) + size_t(sx)) * 4;
            uint8_t* out = rgba_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
            // The texel's place in the sprite's rectangle, then where the flips draw it: the mask
            // lies in the object's unflipped space, as stamps do.
            Vec2 q{b.x + (x + 0.5f) / width_ * b.w, b.y + b.h - (y + 0.5f) / height_ * b.h};
            // Flips mirror around the local origin, not the middle of the bounds: with flipX, a
            // texel at x = 2.5 looks up the mask at -2.5.
            Vec2 p{flipX ? -q.x : q.x, flipY ? -q.y : q.y};
            float keep = MaskAt(alpha, p);
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // Only alpha is scaled, so 200 under a half-cut mask becomes 100. The colour stays as
            // it was.
            out[3] = static_cast<uint8_t>(std::lround(in[3] * keep));
        }
    }
}

} // namespace eng

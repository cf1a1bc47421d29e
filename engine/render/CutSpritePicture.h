#pragma once

#include "engine/core/Math.h"
#include "engine/platform/ImagePixels.h"
#include "engine/platform/Texture.h"
#include "engine/render/SpriteCutout.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class RenderDevice;
class Sprite;

/// A sprite's picture with a cutout's alpha multiplied in, as a texture in the sprite's own
/// orientation (it is drawn exactly where the plain picture would be, flips included). The pixels
/// are built again only when the cutout's version, the sprite, its bounds or flips change.
class CutSpritePicture {
public:
    /// `bounds`: the renderer's local rectangle before flips. An empty handle (logged once) when the
    /// sprite's pixels cannot be read or the texture cannot be made.
    Texture Get(RenderDevice& device, const std::shared_ptr<Sprite>& sprite, Rect bounds, bool flipX,
                bool flipY, const SpriteCutout& cutout);
    /// The last RGBA bytes built (rows from the top), for tools and tests.
    const std::vector<uint8_t>& Pixels() const { return rgba_; }

private:
    void Build(Rect bounds, bool flipX, bool flipY, const SpriteCutout::Alpha& alpha);

    Texture texture_;
    const RenderDevice* device_ = nullptr;
    std::weak_ptr<Sprite> sprite_;
    const Sprite* spriteKey_ = nullptr;
    std::shared_ptr<const ImagePixels> source_;
    int width_ = 0, height_ = 0;
    const SpriteCutout* cutout_ = nullptr;
    uint64_t version_ = 0;
    Rect bounds_{}, area_{};
    bool flipX_ = false, flipY_ = false;
    bool failed_ = false;
    std::vector<uint8_t> rgba_;
};

} // namespace eng

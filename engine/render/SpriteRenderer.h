#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Renderer.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace eng {

class CutSpritePicture;

/// How a sprite reacts to sprite masks.
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

template <> struct EnumNames<SpriteMaskInteraction> {
    static constexpr std::pair<const char*, SpriteMaskInteraction> names[] = {
        {"None", SpriteMaskInteraction::None},
        {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
        {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask}};
};

/// Draws a sprite at its object's transform: tinted by `color` (alpha fades it), mirrored by the
/// flips, ordered by `sortingOrder`. When a SpriteCutout on the object cuts the sprite, its alpha is
/// multiplied into the picture.
class SpriteRenderer : public Renderer, public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// World size to draw at before the transform's scale; (0, 0) uses the sprite's own size.
    Vec2 size{0, 0};
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    /// Size in world units before the transform's scale.
    Vec2 DrawnSize() const;
    /// Rectangle in the object's local space (around the sprite's pivot).
    Rect LocalBounds() const;
    Rect WorldBounds() const override;
    /// True when `world` lies on the drawn area (polygons and circles by their outline).
    bool ContainsWorldPoint(Vec2 world) const;

    void Draw(const RenderContext& context) override;
    static void Reflect(Fields<SpriteRenderer>& f);

private:
    void DrawMasked(const RenderContext& context, Rect local, const Mat3& toScreen, const Texture& cut);
    /// The picture with the object's cutout applied; empty when nothing cuts it.
    Texture CutTexture(RenderDevice& device, Rect local);

    std::shared_ptr<CutSpritePicture> cut_;
};

} // namespace eng

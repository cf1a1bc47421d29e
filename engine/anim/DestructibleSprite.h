#pragma once

#include "engine/anim/StampShape.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteCutout.h"

#include <cstdint>
#include <memory>

namespace eng {

/// A picture that can be scraped away: an alpha mask grid over the object's sprite area. Stamps
/// remove alpha; while this is active and enabled the object's SpriteRenderer draws its sprite
/// multiplied by Mask() (built again when Version() changes).
///
/// Template fields: "size" (world units of the area before the transform's scale; [0, 0], the
/// default, takes the drawn size and pivot of the object's SpriteRenderer), "pivot" (0..1 of the
/// size, [0.5, 0.5] the centre, like a sprite's), "pixelsPerUnit" (mask resolution, default 50).
/// The area is fixed when the mask is made (first use, ResetMask, SetInitialAlpha). The mask starts
/// as the alpha of the object's sprite where the renderer draws it (its real pixels for PNGs and
/// emoji, its outline for shapes; clear outside it), fully opaque without a sprite, or as given to
/// SetInitialAlpha.
class DestructibleSprite : public Component, public SpriteCutout {
public:
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 50;

    /// Removes alpha under `shape` placed at `worldCenter`, stretched to `worldSize`, turned by
    /// `degrees` (counter-clockwise): each mask pixel keeps alpha × (1 − hardness × coverage).
    /// Returns whether any alpha was removed.
    bool Stamp(const StampShape& shape, Vec2 worldCenter, Vec2 worldSize, float degrees, float hardness);
    /// The same stamp into every active destructible sprite whose object's layer is in `layerMask`
    /// (bit per layer; -1 all). Returns how many changed.
    static int StampAll(const StampShape& shape, Vec2 worldCenter, Vec2 worldSize, float degrees,
                        float hardness, int layerMask = -1);

    /// Remaining alpha as a fraction of the alpha the mask started with (1 when it started empty).
    float RemainingAlphaFraction() const;

    /// Starts over from the sprite's alpha (see above) at the current size and resolution.
    void ResetMask();
    /// Starts over from `alpha` (the sprite's own alpha, stretched over the area to the mask grid).
    void SetInitialAlpha(const AlphaBitmap& alpha);

    /// The mask: rows from the top of the area, one value per 1/pixelsPerUnit world units.
    const AlphaBitmap& Mask() const;
    /// Changes each time the mask changes; never the same for two masks.
    uint64_t Version() const { return version_; }
    /// The area in the object's local space (lower-left corner and size).
    Rect LocalRect() const;

    bool CutsSprite() const override { return IsActiveAndEnabled(); }
    Alpha CutoutAlpha() const override;

    void Awake() override;
    void OnEnable() override;
    static void Reflect(Fields<DestructibleSprite>& f);

private:
    void EnsureMask() const;
    /// The sprite renderer's alpha at each mask pixel; false (mask untouched) without a sprite.
    bool TakeSpriteAlpha() const;
    Vec2 PixelCenterLocal(int x, int y) const;

    mutable AlphaBitmap mask_;
    mutable Rect area_{};
    mutable uint64_t initialSum_ = 0;
    mutable uint64_t sum_ = 0;
    mutable uint64_t version_ = 0;
    bool listed_ = false;
};

} // namespace eng

#pragma once

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace eng {

enum class ImageFillMethod { None = 0, Horizontal = 1, Radial360 = 2 };

template <> struct EnumNames<ImageFillMethod> {
    static constexpr std::pair<const char*, ImageFillMethod> names[] = {
        {"None", ImageFillMethod::None},
        {"Horizontal", ImageFillMethod::Horizontal},
        {"Radial360", ImageFillMethod::Radial360}};
};

/// A sprite or a plain colour filling the object's rectangle. Sprite pixels are canvas units, so
/// SetNativeSize makes the image as big as its picture at the reference resolution.
///
/// Fills show part of the image: Horizontal grows from the left (fillOrigin 0) or the right (1);
/// Radial360 sweeps around the centre from the bottom (0), right (1), top (2) or left (3),
/// clockwise unless fillClockwise is false. fillAmount is 0..1.
class Image : public Graphic {
public:
    /// Null draws a plain rectangle in `color`.
    std::shared_ptr<Sprite> sprite;
    /// Corner radius in canvas units for plain and rounded-rect images; 0 keeps the sprite's own.
    float cornerRadius = 0;
    ImageFillMethod fillMethod = ImageFillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keeps the picture's proportions, centred in the rectangle.
    bool preserveAspect = false;

    /// Sizes the rectangle to the sprite's pixel size (anchors collapsed to anchorMin).
    void SetNativeSize();
    /// The rectangle actually covered before filling (smaller than `layout.rect` with preserveAspect).
    Rect DrawnRect(const Rect& layoutRect) const;

    void DrawUI(RenderDevice& device, const UIRect& layout, float alpha) override;
    static void Reflect(Fields<Image>& f);

private:
    void DrawWhole(RenderDevice& device, const UIRect& layout, const Rect& r, Color c);
    void DrawRadial(RenderDevice& device, const UIRect& layout, const Rect& r, Color c);
};

} // namespace eng

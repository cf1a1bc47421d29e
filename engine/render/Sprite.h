#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class RenderDevice;

/// A picture to draw: a PNG from the assets, a colour emoji, or a flat shape. Sizes are pixels;
/// with `pixelsPerUnit` (100 unless given) they make the world size, known without drawing.
///
/// In templates a sprite is written as
///   "sprites/apple.png"           a PNG under the assets folder
///   "emoji:🍎"                    an emoji sequence (136x128 pixels at the emoji font's size)
///   "shape:rect", "shape:roundedRect", "shape:circle"   100x100 pixel shapes
/// or as an object with one of "image", "emoji", "shape" and optional "pixelsPerUnit", "pivot"
/// ([x, y] in 0..1 of the size, [0.5, 0.5] the centre), "size" ([w, h] pixels, shapes),
/// "radius" (pixels, roundedRect) and "points" ([[x, y], ...] pixels around the pivot, polygon).
class Sprite {
public:
    enum class Kind { Image, Emoji, Rect, RoundedRect, Circle, Polygon };

    Kind kind = Kind::Rect;
    std::string name;  ///< how it was written, for logs and tools
    std::string file;  ///< Image: absolute file path
    std::string glyph; ///< Emoji: the UTF-8 sequence
    Vec2 pixelSize{100, 100};
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    float cornerRadius = 0;   ///< RoundedRect, pixels
    std::vector<Vec2> points; ///< Polygon, pixels relative to the pivot

    /// Null, with `error` set, when the text names no sprite or the file is not a readable PNG.
    static std::shared_ptr<Sprite> Parse(const std::string& text, std::string* error = nullptr);
    /// The object form (see above).
    static std::shared_ptr<Sprite> FromJson(const Json& j, std::string* error = nullptr);
    /// By its text form through the resource cache, so equal texts share one sprite.
    static std::shared_ptr<Sprite> Load(const std::string& text);

    static std::shared_ptr<Sprite> MakeShape(Kind kind, Vec2 pixelSize, float cornerRadius = 0);
    static std::shared_ptr<Sprite> MakePolygon(std::vector<Vec2> pixelPoints);

    bool IsShape() const { return kind != Kind::Image && kind != Kind::Emoji; }
    /// pixelSize / pixelsPerUnit.
    Vec2 WorldSize() const;
    /// The picture's texture on `device` (made on first use, kept while the device lives); an
    /// empty handle for shapes.
    Texture GetTexture(RenderDevice& device) const;

private:
    mutable Texture texture_;
    mutable const RenderDevice* textureDevice_ = nullptr;
};

/// Sprite fields in templates: a text or object as above, or null for none.
template <> struct FieldCodec<std::shared_ptr<Sprite>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<std::shared_ptr<Sprite>>& out);
};

} // namespace eng

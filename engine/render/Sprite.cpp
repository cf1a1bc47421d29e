/*
 * Builds sprites from short texts or JSON objects and supplies their textures. Both routes share
 * the same helpers, which measure images and emoji up front so that the pixel size is known
 * without a render device. Failures return null with a message, which the resource loader logs and
 * the field codec reports against the template. Textures are fetched only when first asked for and
 * kept for the device that made them.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/SpriteInfo.h"

#include <cmath>

namespace eng {

namespace {

constexpr const char* kEmojiPrefix = "emoji:";
constexpr const char* kShapePrefix = "shape:";

// Returns false in every case, so a caller can report and fail in one expression. A null error
// pointer just drops the message.
bool Fail(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

// Matches exact, case-sensitive names and leaves kind untouched when none fits.
bool ShapeKind(const std::string& name, Sprite::Kind& kind) {
    static const std::pair<const char*, Sprite::Kind> kinds[] = {{"rect", Sprite::Kind::Rect},
                                                                 {"roundedRect", Sprite::Kind::RoundedRect},
                                                                 {"circle", Sprite::Kind::Circle},
                                                                 {"polygon", Sprite::Kind::Polygon}};
    for (auto& [n, k] : kinds)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

// The sprite is changed only after the image has been found and measured, so a failed call leaves
// it as it was.
bool SetImage(Sprite& s, const std::string& relative, std::string* error) {
    std::string path = Resources::FilePath(relative);
    if (path.empty())
        return Fail(error, "image path \"" + relative + "\" is not inside the assets folder");
    auto size = SpriteInfo::PngSize(path);
    size_t slash = relative.find_last_of('/');
    // Only the last path part is searched for a dot: "ui.v2/star" is tried again with .png, while
    // "star.gif" already has an extension and is not.
    if (!size && relative.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) {
        // Resource paths may leave out the extension.
        path += ".png";
        size = SpriteInfo::PngSize(path);
    }
    if (!size)
        return Fail(error, "no PNG image at \"" + relative + "\"");
    s.kind = Sprite::Kind::Image;
    s.file = path;
    s.pixelSize = {float(size->width), float(size->height)};
    return true;
}

// An emoji's pixel size comes from measuring the glyph, so a glyph that cannot be measured fails
// here and not at drawing time.
bool SetEmoji(Sprite& s, const std::string& glyph, std::string* error) {
    if (glyph.empty())
        return Fail(error, "empty emoji");
    auto size = SpriteInfo::EmojiSize(glyph);
    if (!size)
        return Fail(error, "cannot measure emoji \"" + glyph + "\"");
    s.kind = Sprite::Kind::Emoji;
    s.glyph = glyph;
    s.pixelSize = {float(size->width), float(size->height)};
    return true;
}

bool ReadVec2(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    // A number too large for a float can turn infinite in the conversion, and is refused here. The
    // output has been written by then, so callers must not use it after a false result.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// The constructor of the global below registers the loader during static initialisation. A failed
// parse is logged and passed on as a null sprite.
struct RegisterLoader {
    RegisterLoader() {
        Resources::SetLoader<Sprite>([](const std::string& text) {
            std::string error;
            auto s = Sprite::Parse(text, &error);
            if (!s)
                Log::Error("Sprite \"", text, "\": ", error);
            return s;
        });
    }
} gRegisterLoader;

} // namespace

// The prefix picks the source, and any text without a known prefix is taken as an image path.
std::shared_ptr<Sprite> Sprite::Parse(const std::string& text, std::string* error) {
    auto s = std::make_shared<Sprite>();
    s->name = text;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (text.rfind(kEmojiPrefix, 0) == 0) {
        if (!SetEmoji(*s, text.substr(std::char_traits<char>::length(kEmojiPrefix)), error))
            return nullptr;
    } else if (text.rfind(kShapePrefix, 0) == 0) {
        std::string shape = text.substr(std::char_traits<char>::length(kShapePrefix));
        // Polygon is a valid kind name, but a plain text has no room for its points, so it is
        // refused here.
        if (!ShapeKind(shape, s->kind) || s->kind == Kind::Polygon) {
            Fail(error, "unknown shape \"" + shape + "\" (rect, roundedRect, circle; polygons need points)");
            return nullptr;
        }
        // The same default radius is used by FromJson when "radius" is missing; change the two
        // together.
        if (s->kind == Kind::RoundedRect)
            s->cornerRadius = 20;
    } else if (!SetImage(*s, text, error)) {
        return nullptr;
    }
    return s;
}

std::shared_ptr<Sprite> Sprite::FromJson(const Json& j, std::string* error) {
    if (j.is_string())
        return Parse(j.get<std::string>(), error);
    if (!j.is_object()) {
        Fail(error, "expected a sprite text or object");
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = j.dump();
    // With exactly one source, the order in which the loop meets the keys cannot change the
    // resulting kind.
    int sources = int(j.contains("image")) + int(j.contains("emoji")) + int(j.contains("shape"));
    if (sources != 1) {
        Fail(error, "a sprite needs exactly one of \"image\", \"emoji\", \"shape\"");
        return nullptr;
    }
    // Walks all keys instead of picking out known ones, so that a misspelt key is an error and not
    // silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        bool ok = true;
        if (key == "image") {
            ok = v.is_string() ? SetImage(*s, v.get<std::string>(), error)
                               : Fail(error, "\"image\": expected a path");
        } else if (key == "emoji") {
            ok = v.is_string() ? SetEmoji(*s, v.get<std::string>(), error)
                               : Fail(error, "\"emoji\": expected text");
        } else if (key == "shape") {
            ok = v.is_string() && ShapeKind(v.get<std::string>(), s->kind);
            if (!ok)
                Fail(error, "\"shape\": expected rect, roundedRect, circle or polygon");
        } else if (key == "pixelsPerUnit") {
            ok = v.is_number() && v.get<float>() > 0;
            if (ok)
                s->pixelsPerUnit = v.get<float>();
            else
                Fail(error, "\"pixelsPerUnit\": expected a positive number");
        } else if (key == "pivot") {
            // ReadVec2 writes no message, so Fail supplies it; its false result also becomes the
            // value of ok.
            ok = ReadVec2(v, s->pivot) || Fail(error, "\"pivot\": expected [x, y]");
        } else if (key == "size" || key == "radius" || key == "points") {
            // Shape details, read once the kind is known.
        } else if (key != "comment") {
            ok = Fail(error, "unknown sprite key \"" + key + "\"");
        }
        if (!ok)
            return nullptr;
    }
    // Image and emoji sizes were measured from their source, so shape details are refused instead
    // of overriding them.
    if (!s->IsShape()) {
        if (j.contains("size") || j.contains("radius") || j.contains("points")) {
            Fail(error, "\"size\", \"radius\" and \"points\" are for shapes");
            return nullptr;
        }
        return s;
    }
    // A missing size keeps the sprite's default. ReadVec2 comes first, so the positive check sees
    // values that were really read.
    if (j.contains("size") &&
        (!ReadVec2(j["size"], s->pixelSize) || s->pixelSize.x <= 0 || s->pixelSize.y <= 0)) {
        Fail(error, "\"size\": expected [width, height] in pixels");
        return nullptr;
    }
    if (s->kind == Kind::RoundedRect) {
        s->cornerRadius = 20;
        if (j.contains("radius")) {
            if (!j["radius"].is_number() || j["radius"].get<float>() < 0) {
                Fail(error, "\"radius\": expected pixels");
                return nullptr;
            }
            s->cornerRadius = j["radius"].get<float>();
        }
    } else if (j.contains("radius")) {
        Fail(error, "\"radius\" is for roundedRect");
        return nullptr;
    }
    // Only the name and pixelsPerUnit carry over to the new polygon. Its size and pivot come from
    // the points, whatever the object gave for them.
    if (s->kind == Kind::Polygon) {
        if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 3) {
            Fail(error, "\"points\": a polygon needs at least three [x, y] points");
            return nullptr;
        }
        std::vector<Vec2> pts;
        for (const Json& p : j["points"]) {
            Vec2 v;
            if (!ReadVec2(p, v)) {
                Fail(error, "\"points\": expected [x, y] pairs");
                return nullptr;
            }
            pts.push_back(v);
        }
        auto poly = MakePolygon(std::move(pts));
        if (!poly) {
            Fail(error, "\"points\": the polygon has no area");
            return nullptr;
        }
        poly->name = s->name;
        poly->pixelsPerUnit = s->pixelsPerUnit;
        return poly;
    } else if (j.contains("points")) {
        Fail(error, "\"points\" are for polygons");
        return nullptr;
    }
    return s;
}

// Goes through Resources and the loader registered above, unlike Parse, which builds a new sprite
// on each call.
std::shared_ptr<Sprite> Sprite::Load(const std::string& text) {
    return Resources::Load<Sprite>(text);
}

// Takes its arguments unchecked, so the range checks of FromJson do not apply to shapes made in
// code.
std::shared_ptr<Sprite> Sprite::MakeShape(Kind kind, Vec2 pixelSize, float cornerRadius) {
    auto s = std::make_shared<Sprite>();
    s->kind = kind;
    s->pixelSize = pixelSize;
    s->cornerRadius = cornerRadius;
    return s;
}

std::shared_ptr<Sprite> Sprite::MakePolygon(std::vector<Vec2> pixelPoints) {
    if (pixelPoints.size() < 3)
        return nullptr;
    float area = 0;
    Vec2 lo = pixelPoints[0], hi = pixelPoints[0];
    for (size_t i = 0; i < pixelPoints.size(); ++i) {
        // Adds up twice the signed area, with the modulo joining the last point to the first. For
        // (0, 0), (100, 0), (0, 50) the sum is 5000, twice the area of 2500.
        area += Vec2::Cross(pixelPoints[i], pixelPoints[(i + 1) % pixelPoints.size()]);
        lo = {std::min(lo.x, pixelPoints[i].x), std::min(lo.y, pixelPoints[i].y)};
        hi = {std::max(hi.x, pixelPoints[i].x), std::max(hi.y, pixelPoints[i].y)};
    }
    // The sign only tells the winding, so both directions are accepted. Points on one line are
    // refused, which also keeps the pivot division below from a zero width or height. A figure of
    // eight whose halves cancel out is refused as well.
    if (std::fabs(area) < 1e-6f)
        return nullptr;
    auto s = std::make_shared<Sprite>();
    s->kind = Kind::Polygon;
    // The points are around the pivot; size and pivot describe their bounding box.
    s->pixelSize = hi - lo;
    // Expresses the origin as a fraction of the box: x from -20 to 60 gives a width of 80 and a
    // pivot x of 0.25. It falls outside 0..1 when the points do not surround the origin.
    s->pivot = {-lo.x / s->pixelSize.x, -lo.y / s->pixelSize.y};
    s->points = std::move(pixelPoints);
    return s;
}

Vec2 Sprite::WorldSize() const {
    // A field set to zero or less in code falls back to 100, so 200 pixels measure 2 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return pixelSize / ppu;
}

Texture Sprite::GetTexture(RenderDevice& device) const {
    if (IsShape())
        return {};
    // One texture is remembered, together with its device. Another device replaces it, and an
    // invalid texture is requested again on the next call.
    if (textureDevice_ != &device || !texture_.Valid()) {
        texture_ = kind == Kind::Image ? device.LoadTexture(file) : device.EmojiTexture(glyph);
        textureDevice_ = &device;
    }
    return texture_;
}

bool FieldCodec<std::shared_ptr<Sprite>>::Compile(const Json& j, LoadContext& ctx,
                                                  Setter<std::shared_ptr<Sprite>>& out) {
    std::shared_ptr<Sprite> sprite;
    // A JSON null is valid and sets the field to no sprite.
    if (j.is_null()) {
        // none
    } else if (j.is_string()) {
        std::string error;
        // Checked here so the template error names the file and field; cached for reuse.
        if (!Sprite::Parse(j.get<std::string>(), &error)) {
            ctx.Error(error);
            return false;
        }
        sprite = Sprite::Load(j.get<std::string>());
    } else {
        std::string error;
        // Sprites written as objects are built anew for each compiled field and do not pass
        // through Resources.
        sprite = Sprite::FromJson(j, &error);
        if (!sprite) {
            ctx.Error(error);
            return false;
        }
    }
    // The setter shares the pointer, not a copy of the sprite, so a change made to it through one
    // object shows in all objects set from this field.
    out = [sprite](std::shared_ptr<Sprite>& d, const InstantiateContext&) { d = sprite; };
    return true;
}

} // namespace eng

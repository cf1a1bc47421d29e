/*
 * Draws a sprite as a device shape or a textured quad, and answers size, bounds and hit questions
 * from the same local rectangle. Draw() first asks CutTexture() for a picture with the object's
 * cutout applied; if there is one, it replaces the sprite's own shape or texture. With a mask
 * interaction set, DrawMasked() takes over, builds the sprite as a mesh in screen space and clips
 * it by the active masks' outlines. Flips stay out of LocalBounds(), so the callers that need them
 * apply them themselves.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/MeshBuilder.h"
#include "engine/platform/MeshClipper.h"
#include "engine/platform/RenderDevice.h"
#include "engine/render/CutSpritePicture.h"
#include "engine/render/SpriteCutout.h"
#include "engine/render/SpriteMask.h"

#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(SpriteRenderer, Renderer);

void SpriteRenderer::Reflect(Fields<SpriteRenderer>& f) {
    f.Add("sprite", &SpriteRenderer::sprite);
    f.Add("color", &SpriteRenderer::color);
    f.Add("flipX", &SpriteRenderer::flipX);
    f.Add("flipY", &SpriteRenderer::flipY);
    f.Add("sortingOrder", &Renderer::sortingOrder);
    f.Add("size", &SpriteRenderer::size);
    f.Add("maskInteraction", &SpriteRenderer::maskInteraction);
}

Vec2 SpriteRenderer::DrawnSize() const {
    // One non-zero component makes `size` count whole: {3, 0} has no height, and Draw() then shows
    // nothing.
    if (size.x != 0 || size.y != 0)
        return size;
    return sprite ? sprite->WorldSize() : Vec2{};
}

Rect SpriteRenderer::LocalBounds() const {
    if (!sprite)
        return {};
    Vec2 s = DrawnSize();
    // The pivot lands on the local origin. A 1x2 sprite with pivot (0.5, 0) gets {-0.5, 0, 1, 2}.
    return {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
}

Rect SpriteRenderer::WorldBounds() const {
    Rect r = LocalBounds();
    // Mirroring around the pivot swaps the two sides, so the new left edge is the old right edge
    // negated and the width stays positive: a span of -0.25 to 0.75 becomes -0.75 to 0.25.
    if (flipX)
        r.x = -(r.x + r.w);
    if (flipY)
        r.y = -(r.y + r.h);
    if (!gameObject || (r.w == 0 && r.h == 0))
        return {};
    Mat3 m = transform().WorldMatrix();
    // All four corners are needed because rotation can make any of them the extreme one; a unit
    // square turned by 45 degrees has bounds about 1.41 wide.
    Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                 m.Apply({r.x, r.y + r.h})};
    Vec2 lo = c[0], hi = c[0];
    for (Vec2 p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool SpriteRenderer::ContainsWorldPoint(Vec2 world) const {
    Rect r = LocalBounds();
    if (!gameObject || r.w == 0 || r.h == 0)
        return false;
    Vec2 p = transform().InverseTransformPoint(world);
    // A mirror is its own inverse, so flipping the point undoes the sprite's flip and the tests
    // below can use the unflipped shape.
    p = {flipX ? -p.x : p.x, flipY ? -p.y : p.y};
    if (!r.Contains(p))
        return false;
    if (sprite->kind == Sprite::Kind::Circle) {
        // Scaling by the half sizes turns the ellipse into a unit circle. In a centred 4x2
        // rectangle, (1.5, 0.5) becomes (0.75, 0.5) with squared length 0.8125, which is inside.
        Vec2 c = r.Center(), d{(p.x - c.x) / (r.w / 2), (p.y - c.y) / (r.h / 2)};
        return d.SqrLength() <= 1;
    }
    if (sprite->kind == Sprite::Kind::Polygon) {
        // Even-odd crossing test on the outline mapped into local units.
        Vec2 k{DrawnSize().x / sprite->pixelSize.x, DrawnSize().y / sprite->pixelSize.y};
        bool inside = false;
        const auto& pts = sprite->points;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec2 a{pts[i].x * k.x, pts[i].y * k.y}, b{pts[j].x * k.x, pts[j].y * k.y};
            // Exactly one end must lie above the point, so a corner shared by two edges is not
            // counted twice and a horizontal edge never reaches the division.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }
    // Other kinds are hit by their whole rectangle, including rounded corners and transparent
    // picture areas. The cutout and the masks are not consulted here.
    return true;
}

void SpriteRenderer::Draw(const RenderContext& ctx) {
    if (!sprite || color.a <= 0)
        return;
    Rect r = LocalBounds();
    if (r.w == 0 || r.h == 0)
        return;
    // Flips mirror around the pivot, as scaling by -1 would.
    Mat3 flip = Mat3::TRS({0, 0}, 0, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
    // Matrices apply from right to left: wherever `flip` is appended it acts first, in local
    // space, before the object's rotation and the camera.
    Mat3 xf = ctx.worldToScreen * transform().WorldMatrix();
    RenderDevice& dev = ctx.device;
    // `r` is still unflipped here, so the flips are handed on separately by CutTexture().
    Texture cut = CutTexture(dev, r);
    if (maskInteraction != SpriteMaskInteraction::None) {
        // The matrix passed on already holds the flips; DrawMasked() must not add them again.
        DrawMasked(ctx, r, xf * flip, cut);
        return;
    }
    // A cut sprite, shapes too, is a picture in the same place.
    Sprite::Kind kind = cut ? Sprite::Kind::Image : sprite->kind;
    switch (kind) {
    case Sprite::Kind::Image:
    case Sprite::Kind::Emoji: {
        Texture tex = cut ? cut : sprite->GetTexture(dev);
        if (!tex)
            return;
        Mat3 m = xf * flip;
        // Corners go around from the rectangle's minimum corner. A flip moves the corners and
        // leaves their order alone, so the picture is mirrored with them.
        Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                     m.Apply({r.x, r.y + r.h})};
        dev.DrawTextureQuad(tex, c, color);
        break;
    }
    case Sprite::Kind::Rect:
        dev.FillRect(r, color, xf * flip);
        break;
    case Sprite::Kind::RoundedRect: {
        // The radius is in sprite pixels; it follows the drawn size like the rest of the shape.
        float k = std::min(std::fabs(r.w) / sprite->pixelSize.x, std::fabs(r.h) / sprite->pixelSize.y);
        // The smaller of the two ratios keeps corners circular when the sprite is stretched:
        // 100x100 pixels with radius 10 drawn at 3x1 gives k = 0.01 and a radius of 0.1.
        dev.FillRoundedRect(r, sprite->cornerRadius * k, color, xf * flip);
        break;
    }
    case Sprite::Kind::Circle:
        dev.FillEllipse(r.Center(), {r.w / 2, r.h / 2}, color, xf * flip);
        break;
    case Sprite::Kind::Polygon: {
        Vec2 s = DrawnSize();
        // Polygon points are pixels around the pivot, so this scales them without using the offset
        // in `r`.
        Mat3 toLocal = Mat3::TRS({0, 0}, 0, {s.x / sprite->pixelSize.x, s.y / sprite->pixelSize.y});
        dev.FillPolygon(sprite->points, color, xf * flip * toLocal);
        break;
    }
    }
}

Texture SpriteRenderer::CutTexture(RenderDevice& dev, Rect r) {
    // Looked up by interface, so this class needs no knowledge of which component does the
    // cutting.
    auto* cutout = gameObject ? gameObject->GetComponent<SpriteCutout>() : nullptr;
    if (!cutout || !cutout->CutsSprite())
        return {};
    // Made when the sprite is first cut and kept afterwards, so later draws go through the same
    // object.
    if (!cut_)
        cut_ = std::make_shared<CutSpritePicture>();
    return cut_->Get(dev, sprite, r, flipX, flipY, *cutout);
}

void SpriteRenderer::DrawMasked(const RenderContext& ctx, Rect r, const Mat3& xf, const Texture& cut) {
    const auto& masks = SpriteMask::Active();
    bool inside = maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    // With no masks nothing can be inside one. The outside case carries on and draws the sprite
    // whole.
    if (inside && masks.empty())
        return;
    // The same triangles the unmasked sprite is made of, then cut by the masks' outlines.
    Mesh mesh;
    Texture tex;
    switch (cut ? Sprite::Kind::Image : sprite->kind) {
    case Sprite::Kind::Image:
    case Sprite::Kind::Emoji: {
        tex = cut ? cut : sprite->GetTexture(ctx.device);
        if (!tex)
            return;
        Vec2 c[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.x + r.w, r.y}), xf.Apply({r.x + r.w, r.y + r.h}),
                     xf.Apply({r.x, r.y + r.h})};
        // The tint goes into the vertices, since DrawMesh() below is given no colour.
        MeshBuilder::AddQuad(mesh, c, color);
        break;
    }
    case Sprite::Kind::Rect:
        MeshBuilder::AddRect(mesh, r, color, xf);
        break;
    case Sprite::Kind::RoundedRect: {
        // Has to match the radius scale in Draw(), or corners would change when a mask interaction
        // is switched on.
        float k = std::min(std::fabs(r.w) / sprite->pixelSize.x, std::fabs(r.h) / sprite->pixelSize.y);
        MeshBuilder::AddRoundedRect(mesh, r, sprite->cornerRadius * k, color, xf);
        break;
    }
    case Sprite::Kind::Circle:
        MeshBuilder::AddEllipse(mesh, r.Center(), {r.w / 2, r.h / 2}, color, xf);
        break;
    case Sprite::Kind::Polygon: {
        Vec2 s = DrawnSize();
        Mat3 toLocal = Mat3::TRS({0, 0}, 0, {s.x / sprite->pixelSize.x, s.y / sprite->pixelSize.y});
        MeshBuilder::AddPolygon(mesh, sprite->points, color, xf * toLocal);
        break;
    }
    }
    std::vector<std::vector<Vec2>> outlines;
    // Outlines use the same screen space as the mesh, and are worked out once here because the
    // inside case compares them repeatedly.
    for (const SpriteMask* m : masks)
        outlines.push_back(m->Outline(ctx.worldToScreen));
    Mesh result;
    if (inside) {
        // Inside any mask: each mask's part, less what earlier masks already showed.
        for (size_t k = 0; k < outlines.size(); ++k) {
            Mesh part;
            MeshClipper::KeepInside(mesh, outlines[k], part);
            // Taking away earlier masks shows an overlap once; drawn twice, a translucent sprite
            // would look denser there. With three masks the third part is what lies in C but in
            // neither A nor B.
            for (size_t j = 0; j < k && !part.Empty(); ++j) {
                Mesh rest;
                MeshClipper::KeepOutside(part, outlines[j], rest);
                part = std::move(rest);
            }
            // A part's indices count from its own first vertex, so they move up by what is already
            // stored: after 12 vertices, index 2 becomes 14.
            int base = int(result.vertices.size());
            result.vertices.insert(result.vertices.end(), part.vertices.begin(), part.vertices.end());
            for (int i : part.indices)
                result.indices.push_back(base + i);
        }
    } else {
        result = std::move(mesh);
        // Each pass cuts what the previous one left, so what remains lies outside every mask.
        for (const auto& outline : outlines) {
            Mesh rest;
            MeshClipper::KeepOutside(result, outline, rest);
            result = std::move(rest);
        }
    }
    ctx.device.DrawMesh(result, tex ? &tex : nullptr);
}

} // namespace eng

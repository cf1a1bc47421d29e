/*
 * Draws a sprite or plain colour into a layout rectangle, whole or partly filled. DrawUI() works
 * out the colour, fits the rectangle with DrawnRect() and picks the path: DrawWhole() directly,
 * DrawWhole() under a clip for horizontal fills, or DrawRadial() for a partial sweep. Coordinates
 * stay in canvas units until layout.toScreen is applied.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

ML_REGISTER_COMPONENT(Image, Graphic);

void Image::Reflect(Fields<Image>& f) {
    f.Inherit<Graphic>();
    f.Add("sprite", &Image::sprite);
    f.Add("cornerRadius", &Image::cornerRadius);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillAmount", &Image::fillAmount);
    f.Add("fillOrigin", &Image::fillOrigin);
    f.Add("fillClockwise", &Image::fillClockwise);
    f.Add("preserveAspect", &Image::preserveAspect);
}

void Image::SetNativeSize() {
    if (!sprite)
        return;
    auto* rt = gameObject->GetComponent<RectTransform>();
    // A RectTransform is added when the object has none, so the size always has a place to go.
    if (!rt)
        rt = gameObject->AddComponent<RectTransform>();
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sprite->pixelSize;
}

Rect Image::DrawnRect(const Rect& r) const {
    if (!preserveAspect || !sprite || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0 || r.w <= 0 ||
        r.h <= 0)
        return r;
    // The side that is too long is shortened and the rest split evenly. A square picture in a
    // 200x100 rectangle gets w = 100 and moves right by 50.
    float aspect = sprite->pixelSize.x / sprite->pixelSize.y;
    float w = r.w, h = r.h;
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

void Image::DrawUI(RenderDevice& device, const UIRect& layout, float alpha) {
    Color c = DrawColor(alpha);
    // A fully transparent image skips all drawing work.
    if (c.a <= 0)
        return;
    Rect r = DrawnRect(layout.rect);
    float amount = Clamp01(fillAmount);
    switch (fillMethod) {
    case ImageFillMethod::None:
        DrawWhole(device, layout, r, c);
        break;
    case ImageFillMethod::Horizontal: {
        if (amount <= 0)
            return;
        // Clipping keeps rounded ends and pictures intact while the bar grows.
        Rect part = fillOrigin == 1 ? Rect{r.x + r.w * (1 - amount), r.y, r.w * amount, r.h}
                                    : Rect{r.x, r.y, r.w * amount, r.h};
        // For a bar 200 wide at 0.25, the clip covers 0 to 50 from the left or 150 to 200 from the
        // right. The push must be matched by the pop below, or later drawing would stay clipped.
        device.PushClip(UIRect{layout.toScreen, part}.ScreenBounds());
        DrawWhole(device, layout, r, c);
        device.PopClip();
        break;
    }
    case ImageFillMethod::Radial360:
        // A full sweep goes through DrawWhole(), so it gets the sprite's exact shape instead of a
        // triangle fan.
        if (amount >= 1)
            DrawWhole(device, layout, r, c);
        else if (amount > 0)
            DrawRadial(device, layout, r, c);
        break;
    }
}

void Image::DrawWhole(RenderDevice& device, const UIRect& layout, const Rect& r, Color c) {
    const Mat3& xf = layout.toScreen;
    if (!sprite || sprite->kind == Sprite::Kind::Rect) {
        // The radius is capped at half the shorter side: 30 on a 100x40 rectangle becomes 20.
        if (cornerRadius > 0)
            device.FillRoundedRect(r, std::min({cornerRadius, r.w * 0.5f, r.h * 0.5f}), c, xf);
        else
            device.FillRect(r, c, xf);
        return;
    }
    switch (sprite->kind) {
    case Sprite::Kind::RoundedRect: {
        // The image's own radius wins when positive; otherwise the sprite's is used.
        float radius = cornerRadius > 0 ? cornerRadius : sprite->cornerRadius;
        device.FillRoundedRect(r, std::min({radius, r.w * 0.5f, r.h * 0.5f}), c, xf);
        break;
    }
    case Sprite::Kind::Circle:
        device.FillEllipse(r.Center(), {r.w * 0.5f, r.h * 0.5f}, c, xf);
        break;
    case Sprite::Kind::Polygon: {
        // Sprite pixels around its pivot, stretched over the rectangle.
        Vec2 px = sprite->pixelSize;
        // The mapping below divides by both sizes.
        if (px.x <= 0 || px.y <= 0)
            return;
        std::vector<Vec2> pts;
        pts.reserve(sprite->points.size());
        // With a width of 100 and pivot 0.5, p.x = -50 lands on r.x and p.x = 50 on r.x + r.w.
        for (Vec2 p : sprite->points)
            pts.push_back({r.x + (sprite->pivot.x * px.x + p.x) * r.w / px.x,
                           r.y + (sprite->pivot.y * px.y + p.y) * r.h / px.y});
        device.FillPolygon(pts, c, xf);
        break;
    }
    default: {
        Texture tex = sprite->GetTexture(device);
        if (!tex)
            return;
        // The corners go around the rectangle from (r.x, r.y), each transformed separately so that
        // rotation is kept.
        Vec2 corners[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.x + r.w, r.y}), xf.Apply({r.x + r.w, r.y + r.h}),
                           xf.Apply({r.x, r.y + r.h})};
        device.DrawTextureQuad(tex, corners, c);
        break;
    }
    }
}

// Builds a triangle fan around the centre. DrawUI() calls it just for amounts strictly between 0
// and 1, so the sweep stays below 360 degrees and the fan never has to close.
void Image::DrawRadial(RenderDevice& device, const UIRect& layout, const Rect& r, Color c) {
    static constexpr float kStart[4] = {-90, 0, 90, 180}; // bottom, right, top, left
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = Clamp01(fillAmount) * 360;
    // Angles grow counter-clockwise, so a clockwise fill subtracts its offsets from the start.
    float sign = fillClockwise ? -1.0f : 1.0f;
    Vec2 centre = r.Center();
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    bool round = sprite && sprite->kind == Sprite::Kind::Circle;

    // Angles along the sweep: both ends, and for boxes every corner passed so edges stay straight.
    std::vector<float> offsets{0, sweep};
    if (round) {
        // A point every 5 degrees approximates the curve. A sweep of 90 gives 17 inner points plus
        // the two ends.
        for (float a = 5; a < sweep; a += 5)
            offsets.push_back(a);
    } else {
        float cornerAngles[4] = {std::atan2(hh, hw) * kRad2Deg, 180 - std::atan2(hh, hw) * kRad2Deg,
                                 -180 + std::atan2(hh, hw) * kRad2Deg, -std::atan2(hh, hw) * kRad2Deg};
        for (float a : cornerAngles) {
            // Turns a corner angle into its distance along the sweep; adding 720 keeps the fmod
            // argument positive. In a square filled clockwise from the bottom, the corner at -135
            // gives 45 and is kept for a sweep of 90.
            float rel = std::fmod(sign * (a - start) + 720.0f, 360.0f);
            if (rel > 0 && rel < sweep)
                offsets.push_back(rel);
        }
    }
    // Corners were added after both ends, and the fan joins neighbours, so the offsets must be in
    // order.
    std::sort(offsets.begin(), offsets.end());

    auto edge = [&](float deg) {
        float rad = deg * kDeg2Rad;
        Vec2 d{std::cos(rad), std::sin(rad)};
        if (round)
            return centre + Vec2{d.x * hw, d.y * hh};
        // The ray leaves the box at the nearer of its vertical and horizontal sides, hence the
        // minimum. A nearly zero component gets a huge distance so that the other side decides.
        float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    Texture tex;
    bool textured = sprite && !sprite->IsShape();
    if (textured) {
        tex = sprite->GetTexture(device);
        // A sprite that needs a texture but has none draws nothing, rather than a plain coloured
        // wedge.
        if (!tex)
            return;
    }
    auto vertex = [&](Vec2 local) {
        Vertex v;
        v.position = layout.toScreen.Apply(local);
        v.color = c;
        // v runs against local y: 1 at r.y and 0 at r.y + r.h. A rectangle without width or height
        // gets 0 instead of a division by zero.
        v.uv = {r.w > 0 ? (local.x - r.x) / r.w : 0, r.h > 0 ? 1 - (local.y - r.y) / r.h : 0};
        return v;
    };
    std::vector<Vertex> verts{vertex(centre)};
    std::vector<int> idx;
    for (float off : offsets)
        verts.push_back(vertex(edge(start + sign * off)));
    // Vertex 0 is the centre and each triangle joins it to two neighbouring edge points, so
    // offsets 0, 45 and 90 make two triangles.
    for (int i = 1; i + 1 < int(verts.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    device.DrawGeometry(verts, idx, textured ? &tex : nullptr);
}

} // namespace eng

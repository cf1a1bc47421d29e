/*
 * Keeps a shared list of the enabled masks and turns a mask into a convex polygon. Enabling adds
 * the mask to the list; disabling or destroying it takes it out. Outline() builds the mesh the
 * sprite's shape would have, maps it by the caller's matrix and takes the hull of its vertices.
 * Contains() tests a point against that same outline, left in world space.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/MeshBuilder.h"
#include "engine/platform/MeshClipper.h"

#include <algorithm>

namespace eng {

ML_REGISTER_COMPONENT(SpriteMask);

namespace {
std::vector<SpriteMask*>& List() {
    static std::vector<SpriteMask*> masks;
    return masks;
}
} // namespace

void SpriteMask::Reflect(Fields<SpriteMask>& f) {
    f.Add("sprite", &SpriteMask::sprite);
    f.Add("size", &SpriteMask::size);
}

const std::vector<SpriteMask*>& SpriteMask::Active() {
    return List();
}

// The list holds raw pointers, so a mask must leave it before its memory goes. Removing one that
// is already out changes nothing.
SpriteMask::~SpriteMask() {
    OnDisable();
}

void SpriteMask::OnEnable() {
    // Enabling twice keeps one entry and the mask's first place in the order.
    if (std::find(List().begin(), List().end(), this) == List().end())
        List().push_back(this);
}

void SpriteMask::OnDisable() {
    List().erase(std::remove(List().begin(), List().end(), this), List().end());
}

std::vector<Vec2> SpriteMask::Outline(const Mat3& toScreen) const {
    // One non-zero component is enough for `size` to be taken whole, so {2, 0} gives a flat
    // outline rather than the sprite's height. Without a sprite the mask is a centred 1x1
    // rectangle.
    Vec2 s = size.x != 0 || size.y != 0 ? size : sprite ? sprite->WorldSize() : Vec2{1, 1};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    Rect r{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    Mat3 m = toScreen * (gameObject ? transform().WorldMatrix() : Mat3{});
    // The mask's outline comes from the same geometry its sprite would be drawn with.
    Mesh mesh;
    Sprite::Kind kind = sprite ? sprite->kind : Sprite::Kind::Rect;
    if (kind == Sprite::Kind::Circle) {
        MeshBuilder::AddEllipse(mesh, r.Center(), {r.w / 2, r.h / 2}, Color::White(), m);
    } else if (kind == Sprite::Kind::RoundedRect) {
        float k = std::min(std::fabs(r.w) / sprite->pixelSize.x, std::fabs(r.h) / sprite->pixelSize.y);
        MeshBuilder::AddRoundedRect(mesh, r, sprite->cornerRadius * k, Color::White(), m);
    } else if (kind == Sprite::Kind::Polygon) {
        // The points already lie around the pivot, so they need scaling but no offset.
        Mat3 toLocal = Mat3::TRS({0, 0}, 0, {s.x / sprite->pixelSize.x, s.y / sprite->pixelSize.y});
        MeshBuilder::AddPolygon(mesh, sprite->points, Color::White(), m * toLocal);
    } else {
        MeshBuilder::AddRect(mesh, r, Color::White(), m);
    }
    std::vector<Vec2> pts;
    pts.reserve(mesh.vertices.size());
    for (const Vertex& v : mesh.vertices)
        pts.push_back(v.position);
    return MeshClipper::ConvexHull(std::move(pts));
}

bool SpriteMask::Contains(Vec2 world) const {
    std::vector<Vec2> hull = Outline({});
    // With an empty hull the loop below would reject nothing and report every point as inside.
    if (hull.size() < 3)
        return false;
    // The outline runs counter-clockwise, so a negative cross product puts the point outside that
    // edge. A point exactly on an edge counts as inside.
    for (size_t i = 0; i < hull.size(); ++i)
        if (Vec2::Cross(hull[(i + 1) % hull.size()] - hull[i], world - hull[i]) < 0)
            return false;
    return true;
}

} // namespace eng

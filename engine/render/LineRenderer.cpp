/*
 * Draws a polyline whose width and colour change with distance along it. Positions are edited
 * through bounds-checked setters and turned into 2D world points on demand, which both the bounds
 * and the drawing start from. Nothing is cached between frames, so edits to the public fields show
 * in the next draw.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/RenderDevice.h"

#include <algorithm>

namespace eng {

ML_REGISTER_COMPONENT(LineRenderer, Renderer);

void LineRenderer::Reflect(Fields<LineRenderer>& f) {
    f.Add("positions", &LineRenderer::positions);
    f.Add("startWidth", &LineRenderer::startWidth);
    f.Add("endWidth", &LineRenderer::endWidth);
    f.Add("colorGradient", &LineRenderer::colorGradient);
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Add("loop", &LineRenderer::loop);
    f.Add("numCapVertices", &LineRenderer::numCapVertices);
    f.Add("sortingOrder", &Renderer::sortingOrder);
}

// A negative count empties the line. The fill value is a copy taken before resizing, since the
// resize may move the storage.
void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    Vec3 fill = positions.empty() ? Vec3{} : positions.back();
    positions.resize(size_t(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer.SetPosition: index ", index, " outside 0..", positionCount() - 1);
        return;
    }
    positions[size_t(index)] = position;
}

// An index out of range yields a default Vec3 without the warning that SetPosition logs.
Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return {};
    return positions[size_t(index)];
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions.size());
    // The object's transform applies only to local points on an attached component. Depth is
    // dropped, as only x and y go through the matrix.
    Mat3 m = !useWorldSpace && gameObject ? transform().WorldMatrix() : Mat3{};
    for (const Vec3& p : positions)
        out.push_back(m.Apply(p.xy()));
    return out;
}

Rect LineRenderer::WorldBounds() const {
    std::vector<Vec2> pts = WorldPoints();
    if (pts.empty())
        return {};
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Half the wider end is added on each side, so widths 0.1 and 0.3 pad by 0.15. The absolute
    // value keeps a negative width from shrinking the box.
    float pad = std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f;
    return {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
}

void LineRenderer::Draw(const RenderContext& ctx) {
    std::vector<Vec2> pts = WorldPoints();
    // A lone point has no direction to draw along, so it goes on only when round caps are
    // requested.
    if (pts.size() < 2 && !(pts.size() == 1 && numCapVertices > 0))
        return;
    // Width and colour follow the distance along the line, like a finger drawing it.
    std::vector<float> along(pts.size(), 0);
    for (size_t i = 1; i < pts.size(); ++i)
        along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    float total = along.back();
    std::vector<LinePoint> line;
    line.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide the total
        // is 0, and t stays 0 instead of dividing by it. The closing stretch of a loop is not part
        // of the total.
        float t = total > 1e-6f ? along[i] / total : 0;
        line.push_back({pts[i], Lerp(startWidth, endWidth, t), colorGradient.Evaluate(t)});
    }
    ctx.device.DrawPolyline(line, loop, std::max(0, numCapVertices), ctx.worldToScreen);
}

} // namespace eng

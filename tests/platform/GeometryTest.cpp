/*
 * Checks triangulation, mesh building and polygon clipping mostly through measurable properties
 * such as area, distance and vertex count, so another valid way of splitting a shape into
 * triangles still passes. Triangulator results are measured by TrianglesArea and compared with the
 * outline's own area, while clipped meshes are measured by MeshClipper::Area.
 */
#include "engine/platform/MeshBuilder.h"
#include "engine/platform/MeshClipper.h"
#include "engine/platform/Triangulator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// Each triangle adds half the absolute cross product of two of its edges. Taking the absolute
// value per triangle keeps opposite windings from cancelling, so overlaps show up as excess area.
float TrianglesArea(const std::vector<Vec2>& pts, const std::vector<int>& idx) {
    float sum = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        sum += std::fabs(Vec2::Cross(pts[size_t(idx[i + 1])] - pts[size_t(idx[i])],
                                     pts[size_t(idx[i + 2])] - pts[size_t(idx[i])])) *
               0.5f;
    return sum;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
};

// Ear clipping is right when the triangles cover exactly the polygon's area (overlaps or missed
// notches change the sum) and every index is a real point.
TEST(Triangulator, TrianglesCoverExactlyThePolygon) {
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Alternating radii of 100 and 40 make every second corner a concave one.
        float a = float(i) * kPi / 5, r = i % 2 ? 40.0f : 100.0f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    // Two notches, each 20 wide and 80 deep, leave 10000 - 3200 = 6800. Triangles that bridged a
    // notch would exceed that.
    std::vector<Vec2> comb = {{0, 0},    {100, 0},  {100, 100}, {80, 100}, {80, 20},  {60, 20},
                              {60, 100}, {40, 100}, {40, 20},   {20, 20},  {20, 100}, {0, 100}};
    const PolygonCase cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"L shape", {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}},
        {"arrow", {{0, 0}, {50, 25}, {0, 50}, {15, 25}}},
        {"collinear and repeated points", {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"star", star},
        {"comb", comb},
        {"tiny", {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}}},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> idx;
        ASSERT_TRUE(Triangulator::Triangulate(c.points, idx));
        ASSERT_EQ(idx.size() % 3, 0u);
        // Checked first because TrianglesArea uses the indices without a range check.
        for (int i : idx)
            ASSERT_TRUE(i >= 0 && size_t(i) < c.points.size());
        // The sign of SignedArea depends on the winding, and the cases include both. The tolerance
        // scales with the area because the tiny triangle covers only 5e-7, where a fixed tolerance
        // would accept nearly anything.
        float area = std::fabs(Triangulator::SignedArea(c.points));
        EXPECT_NEAR(TrianglesArea(c.points, idx), area, area * 1e-4f);
    }
}

TEST(Triangulator, RefusesOutlinesWithoutArea) {
    std::vector<int> idx;
    EXPECT_FALSE(Triangulator::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}}, idx));
    EXPECT_FALSE(Triangulator::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}, idx));
    // A refused outline must not leave partial triangles behind.
    EXPECT_TRUE(idx.empty());
}

TEST(MeshBuilder, PolylineKeepsItsWidthAcrossATurnAndInterpolatesColour) {
    Mesh m;
    std::vector<LinePoint> pts = {
        {{0, 0}, 10, {1, 0, 0, 1}}, {{100, 0}, 10, {0, 1, 0, 1}}, {{100, 100}, 20, {0, 0, 1, 1}}};
    MeshBuilder::AddPolyline(m, pts);
    // Each of the three points yields a pair of vertices: 0 and 1 at the start, 2 and 3 at the
    // corner, 4 and 5 at the end.
    ASSERT_EQ(m.vertices.size(), 6u);
    // Ends sit half a width from the centre line, the mitred corner sqrt(2) times further.
    EXPECT_NEAR((m.vertices[0].position - Vec2(0, 0)).Length(), 5, 1e-4);
    // The last point has width 20, so its half width is 10 where the first point's is 5.
    EXPECT_NEAR((m.vertices[4].position - Vec2(100, 100)).Length(), 10, 1e-4);
    EXPECT_NEAR((m.vertices[2].position - Vec2(100, 0)).Length(), 5 * std::sqrt(2.0f), 1e-3);
    EXPECT_EQ(m.vertices[5].color, Color(0, 0, 1, 1));
    EXPECT_EQ(m.indices.size(), 12u); // two segments, two triangles each
    Mesh capped;
    MeshBuilder::AddPolyline(capped, pts, false, 8);
    // Requires at least 2 * 8 triangles beyond the plain line's indices, eight for each of the two
    // ends.
    EXPECT_GT(capped.indices.size(), m.indices.size() + 2 * 8 * 3 - 1);
}

// Both ellipses have the same local size and differ only in the scale of the matrix, 5 against
// 500, so the extra vertices can only come from the transformed size.
TEST(MeshBuilder, CurveDetailFollowsScreenSize) {
    Mesh small, large;
    MeshBuilder::AddEllipse(small, {0, 0}, {1, 1}, Color::White(), Mat3::TRS({0, 0}, 0, {5, 5}));
    MeshBuilder::AddEllipse(large, {0, 0}, {1, 1}, Color::White(), Mat3::TRS({0, 0}, 0, {500, 500}));
    EXPECT_GE(small.vertices.size(), 13u);
    EXPECT_GT(large.vertices.size(), 4 * small.vertices.size());
}

TEST(MeshClipper, InsideAndOutsidePartsSplitTheMeshExactly) {
    Mesh square;
    const Vec2 c[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    MeshBuilder::AddQuad(square, c, {1, 0, 0, 1});
    struct Case {
        const char* name;
        std::vector<Vec2> mask;
        float insideArea;
    };
    // The square covers 100, so whatever a mask keeps inside must be missing outside. The first
    // mask overlaps it from 5 to 10 on both axes, giving 25 and 75. The last lies wholly within
    // the square, so KeepOutside has to leave a hole and still cover 96.
    const Case cases[] = {
        {"overlapping square", {{5, 5}, {15, 5}, {15, 15}, {5, 15}}, 25},
        {"clockwise triangle", {{0, 0}, {0, 10}, {10, 0}}, 50},
        {"covering everything", {{-5, -5}, {20, -5}, {20, 20}, {-5, 20}}, 100},
        {"disjoint", {{20, 20}, {30, 20}, {30, 30}}, 0},
        {"inside it", {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Mesh in, out;
        MeshClipper::KeepInside(square, k.mask, in);
        MeshClipper::KeepOutside(square, k.mask, out);
        EXPECT_NEAR(MeshClipper::Area(in), k.insideArea, 1e-3);
        EXPECT_NEAR(MeshClipper::Area(out), 100 - k.insideArea, 1e-3);
    }
    // Cut points carry interpolated texture coordinates: u runs 0..1 across x 0..10.
    Mesh half;
    MeshClipper::KeepInside(square, std::vector<Vec2>{{5, -1}, {20, -1}, {20, 20}, {5, 20}}, half);
    // An empty result would let the loop below pass without checking a single vertex.
    ASSERT_FALSE(half.Empty());
    for (const Vertex& v : half.vertices) {
        EXPECT_NEAR(v.uv.x, v.position.x / 10, 1e-5);
        EXPECT_GE(v.position.x, 5 - 1e-4);
    }
    // The inner point (1, 1) and the point (1, 0) in the middle of an edge are dropped; the rest
    // come back counter-clockwise from (0, 0).
    EXPECT_EQ(MeshClipper::ConvexHull({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 0}}),
              (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

} // namespace
} // namespace eng

/*
 * Checks how TextureAtlas hands out rectangles; no pixels are involved. A place given must lie
 * inside the atlas and apart from the others, and a request that cannot be met gives an empty
 * result. Places go back through Free, after which their room, joined with free neighbours, can be
 * given again.
 */
#include "engine/platform/TextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

// The comparisons are strict, so places that only share an edge do not overlap: with x 0, width 30
// against x 30, 30 < 30 is false.
bool Overlap(const TextureAtlas::Place& a, const TextureAtlas::Place& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(TextureAtlas, PlacesLieInsideAndApart) {
    TextureAtlas atlas(256, 256);
    const int sizes[][2] = {{40, 33}, {100, 12}, {7, 7}, {64, 64}, {250, 20}, {33, 40}, {1, 1}, {120, 90}};
    std::vector<TextureAtlas::Place> placed;
    for (auto [w, h] : sizes) {
        auto p = atlas.Allocate(w, h);
        ASSERT_TRUE(p) << w << "x" << h;
        EXPECT_EQ(p->width, w);
        EXPECT_EQ(p->height, h);
        EXPECT_GE(p->x, 0);
        EXPECT_GE(p->y, 0);
        EXPECT_LE(p->x + w, 256);
        EXPECT_LE(p->y + h, 256);
        for (const auto& q : placed)
            EXPECT_FALSE(Overlap(*p, q)) << w << "x" << h << " overlaps a picture placed before";
        placed.push_back(*p);
    }
    EXPECT_EQ(atlas.Used(), int(placed.size()));
}

TEST(TextureAtlas, RefusesWhatCannotFit) {
    TextureAtlas atlas(64, 64);
    EXPECT_FALSE(atlas.Allocate(65, 10));
    EXPECT_FALSE(atlas.Allocate(10, 65));
    // Refused for its zero width, as the atlas is still empty here.
    EXPECT_FALSE(atlas.Allocate(0, 10));
    ASSERT_TRUE(atlas.Allocate(64, 64));
    EXPECT_FALSE(atlas.Allocate(1, 1)) << "full";
}

TEST(TextureAtlas, FreedPlacesAreTakenAgain) {
    TextureAtlas atlas(128, 128);
    // Fill it with one size, then churn: a level's texts come and go without end.
    std::vector<TextureAtlas::Place> all;
    while (auto p = atlas.Allocate(30, 14))
        all.push_back(*p);
    ASSERT_GT(all.size(), 20u);
    for (int round = 0; round < 100; ++round) {
        size_t i = size_t(round * 7) % all.size();
        atlas.Free(all[i]);
        // Slightly smaller than the 30 x 14 first placed, so it fits the hole but leaves slivers.
        // Room lost to them would make a later round fail.
        auto p = atlas.Allocate(28, 13);
        ASSERT_TRUE(p) << "round " << round;
        all[i] = *p;
    }
    EXPECT_EQ(atlas.Used(), int(all.size()));
    // Once everything goes, a picture as big as the atlas fits again.
    for (const auto& p : all)
        atlas.Free(p);
    EXPECT_EQ(atlas.Used(), 0);
    // Fits only if the freed pieces have been joined back into one 128 x 128 space.
    EXPECT_TRUE(atlas.Allocate(128, 128));
}

TEST(TextureAtlas, NeighboursFreedTogetherMakeRoomForAWiderPicture) {
    TextureAtlas atlas(100, 16);
    // Three take 90 of the 100 across, and 16 is too low for a second row of 10. A width of 50
    // therefore needs the 60 that a and b free together.
    auto a = atlas.Allocate(30, 10), b = atlas.Allocate(30, 10), c = atlas.Allocate(30, 10);
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(atlas.Allocate(50, 10));
    atlas.Free(*a);
    atlas.Free(*b);
    auto wide = atlas.Allocate(50, 10);
    ASSERT_TRUE(wide);
    EXPECT_FALSE(Overlap(*wide, *c));
}

} // namespace
} // namespace eng

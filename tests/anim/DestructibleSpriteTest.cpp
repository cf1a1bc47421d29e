/*
 * Checks how much of a scrapeable picture is left after stamping, by comparing the remaining
 * fraction with areas worked out by hand. Paper supplies an object with an explicit size, while
 * one test takes the area from a SpriteRenderer instead. Stamps are given in world units and
 * counted against what was opaque at the start, so the same stamp weighs more on a partly
 * transparent picture. The tolerances leave room for edges that fall between mask pixels.
 */
#include "AnimTestUtil.h"

#include "engine/anim/DestructibleSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

using namespace eng;

namespace {

/// A 2 × 2 world-unit picture at the origin, 50 mask pixels per unit.
DestructibleSprite* Paper(const char* name = "paper") {
    GameObject* o = GameObject::New(name);
    auto* d = o->AddComponent<DestructibleSprite>();
    d->size = {2, 2};
    // The size is set after the component was added, so the mask is built again to fit it: 2 units
    // at 50 pixels each way make 100 × 100.
    d->ResetMask();
    return d;
}

} // namespace

TEST_F(AnimTest, StampsRemoveTheirShapesAreaTimesHardness) {
    struct Case {
        const char* name;
        StampShape shape;
        Vec2 size;
        float degrees, hardness;
        float removed; ///< share of the 4 square units
    };
    // A stamp's size is its full width and height. The circle of size 1 has radius 0.5 and area
    // 0.785, about 0.196 of the 4 square units; the soft box takes half of its 1 square unit,
    // 0.125. The last box covers 16 square units, but only the 4 of the picture count.
    const Case cases[] = {
        {"circle", StampShape::Circle(), {1, 1}, 0, 1, kPi * 0.25f / 4},
        {"ellipse", StampShape::Circle(), {2, 1}, 0, 1, kPi * 0.5f / 4},
        {"box", StampShape::Box(), {1, 0.5f}, 0, 1, 0.5f / 4},
        {"turned box", StampShape::Box(), {1, 1}, 45, 1, 1.0f / 4},
        {"triangle",
         StampShape::Polygon({{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}}),
         {1, 1},
         0,
         1,
         0.5f / 4},
        {"soft", StampShape::Box(), {1, 1}, 0, 0.5f, 0.5f / 4},
        {"clipped at the edge", StampShape::Box(), {4, 4}, 0, 1, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        DestructibleSprite* d = Paper();
        EXPECT_TRUE(d->Stamp(c.shape, {0, 0}, c.size, c.degrees, c.hardness));
        EXPECT_NEAR(1 - d->RemainingAlphaFraction(), c.removed, 0.01f);
        Destroy(d->gameObject);
        Run(1);
    }
}

TEST_F(AnimTest, StampsFollowTheObjectsTransformAndMissWhenOutside) {
    DestructibleSprite* d = Paper();
    d->gameObject->transform.SetPosition(Vec3(10, 0, 0));
    d->gameObject->transform.localScale = {2, 2}; // 4 × 4 world units now
    auto v = d->Version();
    // The object now spans x from 8 to 12, so a stamp at the world origin misses it; a miss
    // answers false and leaves the version alone.
    EXPECT_FALSE(d->Stamp(StampShape::Box(), {0, 0}, {1, 1}, 0, 1));
    EXPECT_EQ(d->Version(), v);
    EXPECT_TRUE(d->Stamp(StampShape::Box(), {11, 1}, {2, 2}, 0, 1)); // the upper right quarter
    EXPECT_NEAR(d->RemainingAlphaFraction(), 0.75f, 0.01f);
    EXPECT_GT(d->Version(), v);
    // The mask's rows run from the top: the removed quarter is at the top right.
    const AlphaBitmap& m = d->Mask();
    EXPECT_EQ(m.At(m.width - 1, 0), 0);
    EXPECT_EQ(m.At(0, m.height - 1), 255);
    // With rows running from the bottom, this corner would have been the cleared one.
    EXPECT_EQ(m.At(m.width - 1, m.height - 1), 255);
    // Stamping the same place again removes nothing more.
    EXPECT_FALSE(d->Stamp(StampShape::Box(), {11, 1}, {2, 2}, 0, 1));
}

TEST_F(AnimTest, BitmapStampsAndInitialAlphaCountAgainstWhatThePictureHad) {
    DestructibleSprite* d = Paper();
    // The picture is opaque only on its left half.
    AlphaBitmap pic{2, 1, {255, 0}};
    d->SetInitialAlpha(pic);
    // The transparent right half was never there to remove, so the untouched picture counts as
    // whole.
    EXPECT_FLOAT_EQ(d->RemainingAlphaFraction(), 1);
    // A stamp whose own picture is opaque only on its top half, over the whole area.
    auto top = std::make_shared<AlphaBitmap>(AlphaBitmap{1, 2, {255, 0}});
    // The stamp clears the upper half of the opaque left side: a quarter of the rectangle goes,
    // which is half of what the picture had.
    d->Stamp(StampShape::Bitmap(top), {0, 0}, {2, 2}, 0, 1);
    EXPECT_NEAR(d->RemainingAlphaFraction(), 0.5f, 0.02f);
}

TEST_F(AnimTest, StampAllReachesEveryActiveSpriteOnTheGivenLayers) {
    DestructibleSprite* a = Paper("a");
    DestructibleSprite* b = Paper("b");
    DestructibleSprite* off = Paper("off");
    b->gameObject->layer = 3;
    off->gameObject->SetActive(false);
    // The last argument is a bit mask of layers; bit 3 picks b alone.
    EXPECT_EQ(DestructibleSprite::StampAll(StampShape::Circle(), {0, 0}, {1, 1}, 0, 1, 1 << 3), 1);
    EXPECT_FLOAT_EQ(a->RemainingAlphaFraction(), 1);
    EXPECT_LT(b->RemainingAlphaFraction(), 1);
    // Without a mask all layers are reached. The circle is moved because b has already lost the
    // one at the centre, and a stamp that removes nothing answers false.
    EXPECT_EQ(DestructibleSprite::StampAll(StampShape::Circle(), {0.5f, 0}, {1, 1}, 0, 1), 2);
    EXPECT_FLOAT_EQ(off->RemainingAlphaFraction(), 1);
}

TEST_F(AnimTest, WithoutASizeTheAreaIsTheSpriteRenderersDrawnArea) {
    GameObject* o = GameObject::New("stamp me");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Parse("shape:rect");
    r->size = {4, 2};
    auto* d = o->AddComponent<DestructibleSprite>();
    EXPECT_EQ(d->LocalRect(), (Rect{-2, -1, 4, 2}));
    // The box covers x from -2 to 0 over the full height, the left half of the drawn area.
    d->Stamp(StampShape::Box(), {-1, 0}, {2, 2}, 0, 1);
    EXPECT_NEAR(d->RemainingAlphaFraction(), 0.5f, 0.01f);
}

TEST_F(AnimTest, ShapeSpritesGiveTheirOutlineAsStampShape) {
    struct Case {
        const char* name;
        std::shared_ptr<Sprite> sprite;
        float removed; ///< of a 2 × 2 area stamped with a 1 × 1 stamp at its centre
    };
    // The outline is fitted to the stamp's size, so the 100 pixel shapes become 1 × 1 unit; the
    // triangle fills half of that, 0.5 of 4 square units.
    const Case cases[] = {
        {"circle", Sprite::MakeShape(Sprite::Kind::Circle, {100, 100}), kPi * 0.25f / 4},
        {"rect", Sprite::MakeShape(Sprite::Kind::Rect, {100, 100}), 0.25f},
        {"triangle", Sprite::MakePolygon({{-50, -50}, {50, -50}, {-50, 50}}), 0.125f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.sprite);
        DestructibleSprite* d = Paper();
        d->Stamp(StampShape::FromSprite(*c.sprite), {0, 0}, {1, 1}, 0, 1);
        EXPECT_NEAR(1 - d->RemainingAlphaFraction(), c.removed, 0.01f);
        Destroy(d->gameObject);
        Run(1);
    }
}

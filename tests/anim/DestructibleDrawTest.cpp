#include "../render/RenderTestUtil.h"

#include "engine/anim/DestructibleSprite.h"
#include "engine/platform/ImagePixels.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};
const char* kApple = "emoji:\xF0\x9F\x8D\x8E";

class DestructibleDrawTest : public RenderTest {
protected:
    /// A 4 × 4 unit picture at the origin that can be scraped.
    DestructibleSprite* Make(const char* sprite, Color tint = kWhite, int order = 0) {
        auto* o = GameObject::New(sprite);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Parse(sprite);
        r->size = {4, 4};
        r->color = tint;
        r->sortingOrder = order;
        return o->AddComponent<DestructibleSprite>();
    }
    static bool Reddish(Color c) { return c.r > 0.6f && c.g < 0.4f && c.b < 0.4f; }
};

TEST_F(DestructibleDrawTest, StampsShowWhatIsBehindAndRestampingRedraws) {
    // Created first but sorted above the blue square behind it: the hole must show blue, not white.
    DestructibleSprite* d = Make("shape:rect", kRed, 1);
    auto* back = GameObject::New("back")->AddComponent<SpriteRenderer>();
    back->sprite = Sprite::Parse("shape:rect");
    back->size = {4, 4};
    back->color = kBlue;

    ASSERT_TRUE(d->Stamp(StampShape::Circle(), {0, 0}, {2, 2}, 0, 1));
    EXPECT_NEAR(d->RemainingAlphaFraction(), 1 - kPi / 16, 0.01f);
    Frame();
    ExpectColor(At({0, 0}), kBlue);
    ExpectColor(At({0.6f, 0.6f}), kBlue);
    ExpectColor(At({1.5f, 1.5f}), kRed); // outside the circle, inside the picture
    ExpectColor(At({-1.8f, -1.8f}), kRed);
    ExpectColor(At({2.5f, 0}), kWhite); // off the picture

    // A second stamp takes the lower-left quarter too; the drawing follows.
    ASSERT_TRUE(d->Stamp(StampShape::Box(), {-1, -1}, {2, 2}, 0, 1));
    EXPECT_NEAR(d->RemainingAlphaFraction(), 0.75f - kPi / 16 * 0.75f, 0.01f);
    Frame();
    ExpectColor(At({-1.8f, -1.8f}), kBlue);
    ExpectColor(At({1.8f, 1.8f}), kRed);
    ExpectColor(At({-1.8f, 1.8f}), kRed);

    // A half-hard stamp fades instead of removing: red over blue, half each.
    ASSERT_TRUE(d->Stamp(StampShape::Box(), {1, 1}, {2, 2}, 0, 0.5f));
    Frame();
    ExpectColor(At({1.8f, 1.8f}), {0.5f, 0, 0.5f, 1}, 4.0f / 255);

    // Another sprite is cut by the same mask.
    d->gameObject->GetComponent<SpriteRenderer>()->sprite = Sprite::Parse("shape:circle");
    Frame();
    ExpectColor(At({-1.8f, 1.8f}), kBlue);
    ExpectColor(At({-1.5f, 0.5f}), kRed);
    ExpectColor(At({0, 0}), kBlue);

    // Switched off, the plain picture comes back.
    d->SetEnabled(false);
    Frame();
    ExpectColor(At({0, 0}), kRed);
    ExpectColor(At({-1.2f, -1.2f}), kRed);
}

TEST_F(DestructibleDrawTest, ACutSpriteUnderASpriteMaskShowsOnlyWhatBothLeave) {
    DestructibleSprite* d = Make("shape:rect", kRed);
    d->gameObject->GetComponent<SpriteRenderer>()->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    auto* lens = GameObject::New("Lens");
    lens->transform.localPosition = {1, 0, 0};
    auto* m = lens->AddComponent<SpriteMask>();
    m->sprite = Sprite::Load("shape:circle");
    m->size = {2, 2};
    ASSERT_TRUE(d->Stamp(StampShape::Box(), {1.5f, 0}, {1, 2}, 0, 1));
    Frame();
    ExpectColor(At({0.6f, 0}), kRed);   // under the lens, not scraped
    ExpectColor(At({1.5f, 0}), kWhite); // under the lens, scraped
    ExpectColor(At({-1, 0}), kWhite);   // outside the lens
}

TEST_F(DestructibleDrawTest, StampsLandWhereTheyAreDrawnOnMovedTurnedAndFlippedSprites) {
    struct Case {
        const char* name;
        Vec2 pivot;
        bool flipX, flipY;
        float degrees;
    };
    const Case cases[] = {
        {"plain", {0.5f, 0.5f}, false, false, 0},
        {"flipped around a corner pivot", {0, 0}, true, false, 0},
        {"both flips", {0.25f, 0}, true, true, 0},
        {"turned", {0.5f, 0.5f}, false, false, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* o = GameObject::New(c.name);
        o->transform.localPosition = {0.5f, -0.5f, 0};
        o->transform.localRotation = c.degrees;
        auto sprite = Sprite::MakeShape(Sprite::Kind::Rect, {100, 100});
        sprite->pivot = c.pivot;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->size = {3, 3};
        r->color = kRed;
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        auto* d = o->AddComponent<DestructibleSprite>();
        Rect w = r->WorldBounds();
        Vec2 centre = w.Center();
        // Cut the left half of what is on screen.
        ASSERT_TRUE(d->Stamp(StampShape::Box(), {w.x + w.w / 4, centre.y}, {w.w / 2, w.h}, 0, 1));
        EXPECT_NEAR(d->RemainingAlphaFraction(), 0.5f, 0.02f);
        Frame();
        ExpectColor(At({w.x + w.w * 0.2f, centre.y}), kWhite);
        ExpectColor(At({w.x + w.w * 0.8f, centre.y}), kRed);
        ExpectColor(At({w.x + w.w * 0.8f, w.y + w.h * 0.1f}), kRed);
        Destroy(o);
        Frame();
    }
}

TEST_F(DestructibleDrawTest, EmojiKeepTheirOwnPixelsAndCountAgainstThem) {
    DestructibleSprite* d = Make(kApple);
    // The mask starts as the apple's alpha: clear in the corners, opaque in the middle.
    const AlphaBitmap& m = d->Mask();
    EXPECT_EQ(m.At(0, 0), 0);
    EXPECT_EQ(m.At(m.width / 2, m.height * 3 / 5), 255);
    Frame();
    EXPECT_TRUE(Reddish(At({0, -0.4f})));
    ExpectColor(At({-1.95f, -1.95f}), kWhite);

    // The right half of the rectangle holds about half the apple, not half the rectangle's area
    // counted as if it were all picture.
    ASSERT_TRUE(d->Stamp(StampShape::Box(), {1, 0}, {2, 4}, 0, 1));
    EXPECT_NEAR(d->RemainingAlphaFraction(), 0.5f, 0.08f);
    Frame();
    ExpectColor(At({0.8f, -0.4f}), kWhite);
    EXPECT_TRUE(Reddish(At({-0.8f, -0.4f})));

    // Everything off: nothing left, whatever the stamp covered outside the apple.
    d->Stamp(StampShape::Box(), {0, 0}, {4, 4}, 0, 1);
    EXPECT_FLOAT_EQ(d->RemainingAlphaFraction(), 0);
}

TEST_F(DestructibleDrawTest, PictureStampsCutWithTheirOwnOutline) {
    auto* o = GameObject::New("paper");
    auto* d = o->AddComponent<DestructibleSprite>();
    d->size = {2, 2};
    d->ResetMask();
    auto apple = Sprite::Parse(kApple);
    ASSERT_TRUE(apple);
    auto pixels = ImagePixels::FromEmoji(apple->glyph);
    ASSERT_TRUE(pixels);
    double opaque = 0;
    for (size_t i = 3; i < pixels->rgba.size(); i += 4)
        opaque += pixels->rgba[i] / 255.0;
    opaque /= double(pixels->width) * pixels->height;

    StampShape shape = StampShape::FromSprite(*apple);
    EXPECT_EQ(shape.kind, StampShape::Kind::Bitmap);
    ASSERT_TRUE(d->Stamp(shape, {0, 0}, {2, 2}, 0, 1));
    EXPECT_NEAR(1 - d->RemainingAlphaFraction(), opaque, 0.02);
    // The apple's top corner is clear, so that corner of the paper is still there.
    EXPECT_EQ(d->Mask().At(0, 0), 255);
    EXPECT_EQ(d->Mask().At(d->Mask().width / 2, d->Mask().height * 3 / 5), 0);
}

} // namespace

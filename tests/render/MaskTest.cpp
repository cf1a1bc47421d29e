/*
 * Draws a red square, then an emoji, through circular sprite masks and reads pixels back. Several
 * masks act as one joint area, and the renderer's maskInteraction picks whether the picture shows
 * within it, outside it or regardless of it. Pixels come from the last frame drawn, so a Frame
 * call follows each change before sampling.
 */
#include "RenderTestUtil.h"

#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

class MaskTest : public RenderTest {
protected:
    SpriteRenderer* Square(SpriteMaskInteraction interaction) {
        auto* r = GameObject::New("Square")->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Load("shape:rect");
        // Reaches 2 units each way from the origin, so every point sampled in the first test lies
        // on the square and white there means masked out.
        r->size = {4, 4};
        r->color = kRed;
        r->maskInteraction = interaction;
        return r;
    }
    SpriteMask* Circle(Vec2 at, float diameter) {
        auto* obj = GameObject::New("Lens");
        obj->transform.localPosition = {at.x, at.y, 0};
        auto* m = obj->AddComponent<SpriteMask>();
        m->sprite = Sprite::Load("shape:circle");
        m->size = {diameter, diameter};
        return m;
    }
};

TEST_F(MaskTest, InsideShowsOnlyUnderMasksAndOutsideTheRest) {
    SpriteRenderer* r = Square(SpriteMaskInteraction::VisibleInsideMask);
    Frame();
    ExpectColor(At({0, 0}), kWhite); // no mask: nothing shows
    SpriteMask* lens = Circle({1, 0}, 2);
    Circle({-1.5f, 1.5f}, 1);
    Frame();
    ExpectColor(At({1, 0}), kRed);
    ExpectColor(At({1.6f, 0.6f}), kRed);
    // 0.8 across and 0.8 up from the centre is about 1.13 away, beyond the radius of 1; the point
    // before, at 0.6 and 0.6, is about 0.85 away.
    ExpectColor(At({1.8f, 0.8f}), kWhite); // in the lens's box, outside its circle
    ExpectColor(At({-1, 0}), kWhite);
    ExpectColor(At({-1.5f, 1.5f}), kRed); // the second mask
    EXPECT_TRUE(lens->Contains({1.5f, 0.5f}));
    EXPECT_FALSE(lens->Contains({1.8f, 0.8f}));

    r->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    Frame();
    ExpectColor(At({1, 0}), kWhite);
    ExpectColor(At({-1, 0}), kRed);
    ExpectColor(At({1.8f, 0.8f}), kRed);

    // A mask that moves or is switched off changes what shows at once.
    lens->gameObject->SetActive(false);
    Frame();
    // The square still shows only outside masks, but the lens no longer counts.
    ExpectColor(At({1, 0}), kRed);
    r->maskInteraction = SpriteMaskInteraction::None;
    lens->gameObject->SetActive(true);
    Frame();
    ExpectColor(At({1, 0}), kRed);
}

TEST_F(MaskTest, MaskedPicturesKeepTheirPixels) {
    auto* apple = GameObject::New("Apple")->AddComponent<SpriteRenderer>();
    apple->sprite = Sprite::Load("emoji:\xF0\x9F\x8D\x8E");
    apple->size = {4, 4};
    Frame();
    // Sampled before there is a mask, as the reference for the masked picture. The point is about
    // 0.42 from the centre, well within the mask's radius of 1.
    Color plain = At({0.3f, -0.3f});
    apple->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    Circle({0, 0}, 2);
    Frame();
    ExpectColor(At({0.3f, -0.3f}), plain, 0.05f);
    EXPECT_GT(plain.r, 0.6f); // the apple's red, not the background
    ExpectColor(At({1.5f, -1.5f}), kWhite);
}

} // namespace

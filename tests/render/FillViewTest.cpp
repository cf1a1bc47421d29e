#include "RenderTestUtil.h"

#include "engine/render/FillView.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

/// The camera of size 5 sees y from -5 to 5.
class FillViewTest : public RenderTest {
protected:
    SpriteRenderer* Strip(const char* name, Vec2 pos, Vec2 size, bool down, bool up, float scale = 1) {
        GameObject* parent = GameObject::New(std::string(name) + " holder");
        GameObject* o = GameObject::New(name);
        o->SetParent(parent);
        parent->transform.localScale = {scale, scale};
        o->transform.localPosition = Vec3(pos, 0);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Parse("shape:rect");
        r->size = size;
        r->color = {0.2f, 0.6f, 0.2f, 1};
        auto* f = o->AddComponent<FillView>();
        f->down = down;
        f->up = up;
        return r;
    }
};

TEST_F(FillViewTest, BackdropsReachTheEdgesOfATallerViewAndNeverShrink) {
    // Authored for a view of half-height 4: ground to -4, sky to +4.
    SpriteRenderer* ground = Strip("ground", {0, -3}, {6, 2}, true, false);
    SpriteRenderer* sky = Strip("sky", {0, 2}, {6, 4}, false, true);
    SpriteRenderer* scaled = Strip("scaled", {0, -1.5f}, {6, 1}, true, false, 2); // world -4 .. -2
    Frame();
    Rect g = ground->WorldBounds(), s = sky->WorldBounds(), c = scaled->WorldBounds();
    EXPECT_LE(g.y, -5);
    EXPECT_NEAR(g.y + g.h, -2, 1e-4); // its top stays
    EXPECT_GE(s.y + s.h, 5);
    EXPECT_NEAR(s.y, 0, 1e-4);
    EXPECT_LE(c.y, -5);
    EXPECT_NEAR(c.y + c.h, -2, 1e-4);
    ExpectColor(At({0, -4.9f}), {0.2f, 0.6f, 0.2f, 1});

    // A view that grows and then shrinks again: the strips follow, down to their own size.
    camera->orthographicSize = 6;
    Frame();
    EXPECT_LE(ground->WorldBounds().y, -6);
    camera->orthographicSize = 3;
    Frame();
    g = ground->WorldBounds();
    EXPECT_NEAR(g.y, -4, 1e-4);
    EXPECT_NEAR(g.h, 2, 1e-4);
    EXPECT_NEAR(sky->WorldBounds().h, 4, 1e-4);
}

TEST_F(FillViewTest, OnlyTheEdgesAskedForMove) {
    SpriteRenderer* ground = Strip("ground", {0, -3}, {6, 2}, false, false);
    SpriteRenderer* sky = Strip("sky", {0, 2}, {6, 4}, true, false); // its bottom is inside the view
    Frame();
    EXPECT_NEAR(ground->WorldBounds().y, -4, 1e-4);
    EXPECT_LE(sky->WorldBounds().y, -5);
    EXPECT_NEAR(sky->WorldBounds().y + sky->WorldBounds().h, 4, 1e-4);
}

} // namespace

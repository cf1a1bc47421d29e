/*
 * Follows sprites from their text or JSON form to the pixels on the screen. The parsing tests
 * check kind, size, pivot and the reasons given for refusals, and a template test checks that the
 * same fields reach the components. The drawing tests put a SpriteRenderer into the world, run a
 * frame and read pixels back at world points. Hit tests and bounds are compared with what was
 * drawn. A frame has to run after a change before its pixels can be read.
 */
#include "RenderTestUtil.h"

#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace eng;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

class SpriteTest : public RenderTest {
protected:
    // A 20x40 PNG: left half red, right half blue.
    void WriteHalves(const std::string& rel) {
        // A device of its own keeps this picture apart from the fixture's 90x160 output, which the
        // drawing tests read.
        auto dev = RenderDevice::CreateOffscreen(20, 40, /*isScreen=*/false);
        ASSERT_TRUE(dev);
        dev->BeginFrame(kBlue);
        // The frame starts all blue, so filling columns 0 to 9 of the 20 with red leaves the right
        // half blue.
        dev->FillRect({0, 0, 10, 40}, kRed);
        // `rel` may name a subfolder such as "pics", which has to exist before the file is
        // written.
        std::filesystem::create_directories((assets / rel).parent_path());
        ASSERT_TRUE(dev->SaveScreenshot((assets / rel).string()));
    }
    SpriteRenderer* Make(const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 pos = {}) {
        auto* obj = GameObject::New(name);
        obj->transform.localPosition = {pos.x, pos.y, 0};
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }
};

TEST_F(SpriteTest, SpritesKnowTheirWorldSizeWithoutDrawing) {
    WriteHalves("pics/half.png");
    struct Case {
        std::string text;
        Sprite::Kind kind;
        Vec2 worldSize;
    };
    // The 20x40 picture measures 0.2 by 0.4 units, which is 100 pixels to the unit.
    const Case cases[] = {
        {"pics/half.png", Sprite::Kind::Image, {0.2f, 0.4f}},
        {"pics/half", Sprite::Kind::Image, {0.2f, 0.4f}}, // extension left out
        {"emoji:\xF0\x9F\x8D\x8E", Sprite::Kind::Emoji, {1.36f, 1.28f}},
        {"shape:rect", Sprite::Kind::Rect, {1, 1}},
        {"shape:roundedRect", Sprite::Kind::RoundedRect, {1, 1}},
        {"shape:circle", Sprite::Kind::Circle, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto s = Sprite::Parse(c.text, &error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->kind, c.kind);
        EXPECT_NEAR(s->WorldSize().x, c.worldSize.x, 1e-5);
        EXPECT_NEAR(s->WorldSize().y, c.worldSize.y, 1e-5);
    }
    auto poly =
        Sprite::FromJson(Json::parse(R"({"shape": "polygon", "points": [[-50, -50], [150, -50], [-50, 50]],
                                                 "pixelsPerUnit": 50})"));
    ASSERT_TRUE(poly);
    // The points span 200 by 100, and at 50 pixels per unit that makes 4 by 2. The origin lies 50
    // of 200 from the left and 50 of 100 from the bottom, hence the pivot (0.25, 0.5).
    EXPECT_EQ(poly->WorldSize(), Vec2(4, 2));
    EXPECT_EQ(poly->pivot, Vec2(0.25f, 0.5f)); // the points' origin inside their box
    // Loading the same text twice has to give the same shared sprite, not two equal ones.
    EXPECT_EQ(Sprite::Load("shape:circle"), Sprite::Load("shape:circle"));
}

TEST_F(SpriteTest, BadSpritesAreRefusedWithAReason) {
    // The first of each pair is JSON, so a plain sprite name carries its own quotes. The second is
    // a fragment of the expected reason. Three points on one line pass the count of points but
    // enclose nothing, which is why they get a reason of their own.
    const std::pair<std::string, std::string> cases[] = {
        {R"("pics/missing.png")", "no PNG image"},
        {R"("../outside.png")", "not inside the assets folder"},
        {R"("shape:hexagon")", "unknown shape"},
        {R"("emoji:")", "empty emoji"},
        {R"({"shape": "polygon", "points": [[0, 0], [1, 1]]})", "at least three"},
        {R"({"shape": "polygon", "points": [[0, 0], [1, 1], [2, 2]]})", "no area"},
        {R"({"shape": "rect", "emoji": "x"})", "exactly one"},
        {R"({"shape": "rect", "size": [0, 10]})", "size"},
        {R"({"emoji": "x", "radius": 3})", "for shapes"},
        {R"({"shape": "rect", "colour": 1})", "unknown sprite key"},
        {R"(12)", "expected a sprite"},
    };
    for (auto& [json, reason] : cases) {
        SCOPED_TRACE(json);
        std::string error;
        EXPECT_FALSE(Sprite::FromJson(Json::parse(json), &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST_F(SpriteTest, TemplateFieldsFillRenderersAndBadSpritesNameTheField) {
    const char* good = R"({"name": "Apple", "position": [1, 2], "components": [
        {"type": "SpriteRenderer", "sprite": "emoji:\ud83c\udf4e", "color": "#ff000080", "flipX": true,
         "sortingOrder": 3, "size": [2, 1], "maskInteraction": "VisibleInsideMask"},
        {"type": "TextMesh", "text": "Hi", "fontSize": 0.8, "alignment": "Left", "bold": true}]})";
    auto t = Template::Parse(good, "apple.json");
    ASSERT_TRUE(t);
    GameObject* obj = t->Instantiate();
    auto* r = obj->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite);
    EXPECT_EQ(r->sprite->kind, Sprite::Kind::Emoji);
    // The last two digits of the colour are the alpha: hex 80 is 128 of 255.
    EXPECT_NEAR(r->color.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(r->flipX);
    EXPECT_EQ(r->sortingOrder, 3);
    // The size given in the template wins over the emoji's own 1.36 by 1.28.
    EXPECT_EQ(r->DrawnSize(), Vec2(2, 1));
    EXPECT_EQ(r->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    auto* text = obj->GetComponent<TextMesh>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->alignment, TextAlign::Left);
    EXPECT_TRUE(text->bold);

    // Emptying the log first makes entry 0 the first error of the bad template below.
    Log::ClearErrors();
    const char* bad = R"({"name": "X", "components": [{"type": "SpriteRenderer", "sprite": "shape:blob"}]})";
    EXPECT_FALSE(Template::Parse(bad, "x.json"));
    ASSERT_FALSE(Log::Errors().empty());
    const std::string& line = Log::Errors()[0];
    // The line must name the file, the field and the reason, so that a bad template can be found
    // from the log alone.
    EXPECT_NE(line.find("x.json"), std::string::npos) << line;
    EXPECT_NE(line.find("sprite"), std::string::npos) << line;
    EXPECT_NE(line.find("unknown shape"), std::string::npos) << line;
}

TEST_F(SpriteTest, ImageDrawsAtItsTransformAndFlips) {
    WriteHalves("pics/half.png");
    SpriteRenderer* r = Make("Halves", Sprite::Load("pics/half.png"), {1, 0});
    r->size = {2, 4}; // x 0..2, y -2..2
    Frame();
    ExpectColor(At({0.5f, 0}), kRed);
    ExpectColor(At({1.5f, 1.5f}), kBlue);
    ExpectColor(At({-0.5f, 0}), kWhite);
    ExpectColor(At({1, 2.5f}), kWhite);
    r->flipX = true;
    Frame();
    ExpectColor(At({0.5f, 0}), kBlue);
    ExpectColor(At({1.5f, 0}), kRed);
    // A quarter turn and half the scale: the red (left) half now lies below the centre.
    r->flipX = false;
    r->transform().localRotation = 90;
    // Half the scale makes the 2x4 picture 1 by 2, and the turn lays it 2 wide and 1 tall. It then
    // covers y from -0.5 to 0.5, so the point at 0.75 shows the background.
    r->transform().localScale = {0.5f, 0.5f};
    Frame();
    ExpectColor(At({1, -0.25f}), kRed);
    ExpectColor(At({1, 0.25f}), kBlue);
    ExpectColor(At({1, 0.75f}), kWhite);
    device->SaveScreenshot("/tmp/rot.png");
}

TEST_F(SpriteTest, ShapesTintAndBlend) {
    SpriteRenderer* back = Make("Back", Sprite::Load("shape:rect"));
    back->size = {4, 4};
    back->color = kBlue;
    SpriteRenderer* front = Make("Front", Sprite::Load("shape:circle"));
    front->size = {2, 2};
    front->color = {1, 0, 0, 0.5f};
    // Both sprites share one position, so the sorting order decides that the half-clear circle is
    // blended over the rectangle.
    front->sortingOrder = 1;
    Frame();
    ExpectColor(At({0, 0}), {0.5f, 0, 0.5f, 1}); // half red over blue
    ExpectColor(At({0.9f, 0.9f}), kBlue);        // in the circle's box, outside the circle
    ExpectColor(At({2.5f, 0}), kWhite);          // outside both
    // The hit test follows the outline, not the box: (0.6, 0.6) is 0.85 from the centre, inside
    // the radius of 1, while (0.9, 0.9) is 1.27 away.
    EXPECT_TRUE(front->ContainsWorldPoint({0.6f, 0.6f}));
    EXPECT_FALSE(front->ContainsWorldPoint({0.9f, 0.9f}));
    EXPECT_TRUE(back->ContainsWorldPoint({1.9f, -1.9f}));
    // The bounds are the full box, corners included, unlike the hit test above.
    Rect b = front->WorldBounds();
    EXPECT_EQ(b, (Rect{-1, -1, 2, 2}));

    // A concave polygon (a "V") keeps its notch empty.
    back->color = kWhite;
    // With the circle off and the rectangle as white as the background, any red that is read below
    // comes from the V.
    front->SetEnabled(false);
    // At y = 0.6 the inner edges of the V stand at x = -0.3 and 0.3, so x = 0 falls in the notch.
    // At y = 0.9 the left arm runs from -0.95 to -0.45, so -0.8 is inside it.
    auto v = Sprite::MakePolygon({{-100, 100}, {-50, 100}, {0, 0}, {50, 100}, {100, 100}, {0, -100}});
    ASSERT_TRUE(v);
    SpriteRenderer* poly = Make("V", v);
    poly->color = kRed;
    poly->sortingOrder = 2;
    Frame();
    ExpectColor(At({0, -0.5f}), kRed);
    ExpectColor(At({0, 0.6f}), kWhite); // the notch
    ExpectColor(At({-0.8f, 0.9f}), kRed);
    EXPECT_FALSE(poly->ContainsWorldPoint({0, 0.6f}));
    EXPECT_TRUE(poly->ContainsWorldPoint({0, -0.5f}));
}

TEST_F(SpriteTest, EmojiSpriteIsDrawnInColour) {
    SpriteRenderer* r = Make("Apple", Sprite::Load("emoji:\xF0\x9F\x8D\x8E"));
    r->size = {4, 4};
    Frame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(device->ReadOutput(rgba, w, h));
    int red = 0;
    // The white background has high green and blue too, so it is not counted. Of the 4096 pixels
    // the sprite covers, more than 819 have to be clearly red.
    for (size_t i = 0; i < rgba.size(); i += 4)
        red += rgba[i] > 150 && rgba[i + 1] < 90 && rgba[i + 2] < 90;
    EXPECT_GT(red, 64 * 64 / 5); // the sprite covers 64x64 pixels
}

} // namespace

/*
 * Checks colour gradients by arithmetic, then the ways a template can spell them, then the pixels
 * a LineRenderer leaves. The template test parses JSON, instantiates it and reads the components,
 * and expects malformed gradients to fail at parsing with an error in the log. The drawing test
 * renders a frame after each change and samples points on and beside the line.
 */
#include "RenderTestUtil.h"

#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"

using namespace eng;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

TEST(Gradient, InterpolatesColourAndAlphaKeysSeparately) {
    Gradient g;
    // Colour and alpha have different key times, so each channel must look up its own pair. At
    // 0.375 the colour is halfway from red (0.25) to green (0.5), while alpha is 1 - 0.375 =
    // 0.625.
    g.colorKeys = {{kRed, 0.25f}, {{0, 1, 0, 1}, 0.5f}, {kBlue, 1}};
    g.alphaKeys = {{1, 0}, {0, 1}};
    struct Case {
        float t;
        Color want;
    };
    const Case cases[] = {
        {0, {1, 0, 0, 1}},         // before the first key: held
        {0.25f, {1, 0, 0, 0.75f}}, //
        {0.375f, {0.5f, 0.5f, 0, 0.625f}},
        {0.75f, {0, 0.5f, 0.5f, 0.25f}},
        {1.5f, {0, 0, 1, 0}}, // past the end: held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.want.r, 1e-5);
        EXPECT_NEAR(got.g, c.want.g, 1e-5);
        EXPECT_NEAR(got.b, c.want.b, 1e-5);
        EXPECT_NEAR(got.a, c.want.a, 1e-5);
    }
    EXPECT_EQ(Gradient::Between(kRed, {0, 0, 1, 0.5f}).Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.75f));
}

class LineTest : public RenderTest {};

TEST_F(LineTest, TemplatesGiveGradientsInEveryForm) {
    // Three spellings: a single colour, a list running from start to end, and an object with
    // explicit keys. Colours may be hex strings or number arrays, and a position may leave out its
    // z.
    const char* text = R"({"name": "Lines", "children": [
        {"name": "Solid", "components": [{"type": "LineRenderer", "colorGradient": "#ff000080"}]},
        {"name": "Spread", "components": [{"type": "LineRenderer", "colorGradient": ["#ff0000", [0, 0, 1]],
            "positions": [[0, 0], [1, 2, 0]], "startWidth": 0.3, "endWidth": 0.1, "numCapVertices": 4}]},
        {"name": "Keys", "components": [{"type": "LineRenderer", "colorGradient": {
            "colorKeys": [{"color": "#00ff00", "time": 0}], "alphaKeys": [{"alpha": 0.5, "time": 0}]}}]}]})";
    auto t = Template::Parse(text, "lines.json");
    ASSERT_TRUE(t);
    GameObject* root = t->Instantiate();
    auto* solid = root->FindChild("Solid")->GetComponent<LineRenderer>();
    auto* spread = root->FindChild("Spread")->GetComponent<LineRenderer>();
    auto* keys = root->FindChild("Keys")->GetComponent<LineRenderer>();
    // One colour holds along the whole line, so any time would do; the alpha byte 80 is 128 of
    // 255.
    EXPECT_NEAR(solid->colorGradient.Evaluate(0.7f).a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(spread->startColor(), kRed);
    EXPECT_EQ(spread->endColor(), kBlue);
    EXPECT_EQ(spread->positionCount(), 2);
    EXPECT_EQ(spread->GetPosition(1), Vec3(1, 2, 0));
    // A lone key holds on both sides of its time, so the keys at 0 still answer at 1.
    EXPECT_EQ(keys->colorGradient.Evaluate(1), Color(0, 1, 0, 0.5f));

    // An empty list, key times that run backwards (0.5, then 0.2), and a member the gradient does
    // not know.
    const char* bad[] = {
        R"({"name": "L", "components": [{"type": "LineRenderer", "colorGradient": []}]})",
        R"({"name": "L", "components": [{"type": "LineRenderer", "colorGradient": {"colorKeys": [
            {"color": "#fff", "time": 0.5}, {"color": "#000", "time": 0.2}]}}]})",
        R"({"name": "L", "components": [{"type": "LineRenderer", "colorGradient": {"hues": []}}]})",
    };
    for (const char* b : bad) {
        // Clears what the previous case logged, so that the first error read below belongs to this
        // one.
        Log::ClearErrors();
        EXPECT_FALSE(Template::Parse(b, "bad.json")) << b;
        ASSERT_FALSE(Log::Errors().empty());
        EXPECT_NE(Log::Errors()[0].find("colorGradient"), std::string::npos) << Log::Errors()[0];
    }
}

TEST_F(LineTest, DrawsWidthAndGradientAlongTheLine) {
    auto* obj = GameObject::New("Line");
    auto* line = obj->AddComponent<LineRenderer>();
    // The count has to be set first, because SetPosition ignores an index beyond it.
    line->SetPositionCount(2);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    line->SetPosition(5, {9, 9, 0}); // outside: ignored
    line->SetWidth(0.5f, 0.5f);      // 8 pixels at 16 per unit
    line->SetColors(kRed, kBlue);
    Frame();
    Color left = At({-1.9f, 0}), right = At({1.9f, 0});
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.b, 0.1f);
    EXPECT_GT(right.b, 0.9f);
    EXPECT_LT(right.r, 0.1f);
    // A width of 0.5 reaches 0.25 to each side of the line: 0.19 is on it, 0.35 is off. Halfway
    // along, red and blue mix evenly.
    ExpectColor(At({0, 0.19f}), {0.5f, 0, 0.5f, 1}, 0.06f);
    ExpectColor(At({0, 0.35f}), kWhite);
    // Local points follow the object when not in world space.
    line->useWorldSpace = false;
    obj->transform.localPosition = {0, 2, 0};
    Frame();
    ExpectColor(At({0, 0}), kWhite);
    ExpectColor(At({0, 2}), {0.5f, 0, 0.5f, 1}, 0.06f);
    Rect b = line->WorldBounds();
    // The line now runs at y = 2, so its lower edge is 2 - 0.25.
    EXPECT_NEAR(b.y, 1.75f, 1e-5);
    EXPECT_NEAR(b.h, 0.5f, 1e-5);
}

} // namespace

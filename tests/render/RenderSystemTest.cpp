/*
 * Steps whole engine frames on the 90 by 160 offscreen device and checks the result through the
 * collected renderer list, the drawn count and pixels read back. The render system is one object
 * shared between tests. The fixture gives it a new device and turns drawEveryFrame on, but does
 * not touch overlays or frame holds, so a test that adds those has to end them itself.
 */
#include "RenderTestUtil.h"

#include "engine/platform/SpriteInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace eng;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

class RenderSystemTest : public RenderTest {
protected:
    // Squares sit at the x and y origin, or their parent's, so they overlap and the centre pixel
    // tells which was drawn last. The z is local to the parent.
    SpriteRenderer* Square(const std::string& name, Color c, int order, float z = 0,
                           GameObject* parent = nullptr) {
        auto* obj = GameObject::New(name, parent);
        obj->transform.localPosition = {0, 0, z};
        auto* r = obj->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Load("shape:rect");
        r->color = c;
        r->sortingOrder = order;
        return r;
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (Renderer* r : RenderSystem::Get().CollectRenderers())
            names.push_back(r->gameObject->name);
        return names;
    }
};

TEST_F(RenderSystemTest, SortsBySortingOrderThenFartherZThenHierarchy) {
    auto* a = Square("A", kRed, 1);
    Square("B", kGreen, 0);
    Square("Child", kBlue, 1, 0, a->gameObject);
    Square("Near", kGreen, 1, -1);
    Square("Far", kGreen, 1, 5);
    Square("Top", kBlue, 2);
    // Order 9 would put either square on top if it were collected, one being inactive as an
    // object, the other having its renderer disabled.
    auto* hidden = Square("Hidden", kRed, 9);
    hidden->gameObject->SetActive(false);
    auto* off = Square("Off", kRed, 9);
    off->SetEnabled(false);
    // B has order 0 and Top order 2. The four between share order 1, so z decides: Far at 5, A and
    // Child at 0, Near at -1. A and Child tie there too, and the parent goes first.
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "Far", "A", "Child", "Near", "Top"}));
    Frame();
    ExpectColor(At({0, 0}), kBlue); // "Top" is drawn last
    EXPECT_EQ(RenderSystem::Get().LastDrawnCount(), 6);
}

TEST_F(RenderSystemTest, ObjectsOutsideTheViewAreSkipped) {
    Square("Seen", kRed, 0);
    auto* away = Square("Away", kRed, 0);
    // The view is only 45 / 16 = 2.8125 units wide on each side of the centre.
    away->transform().localPosition = {50, 0, 0};
    Frame();
    EXPECT_EQ(RenderSystem::Get().LastDrawnCount(), 1);
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldInOrder) {
    // Larger than the 5.625 by 10 view, so a pixel no overlay covers is red.
    Square("World", kRed, 100)->size = {6, 10};
    std::vector<int> calls;
    // Added first but with the higher order, so the call sequence 1, 2 cannot come from the order
    // of adding.
    int late = RenderSystem::Get().AddOverlay(
        [&](RenderDevice& d) {
            calls.push_back(2);
            d.FillRect({0, 0, 45, 160}, kBlue);
        },
        10);
    int early = RenderSystem::Get().AddOverlay(
        [&](RenderDevice& d) {
            calls.push_back(1);
            d.FillRect({0, 0, 90, 80}, kGreen);
        },
        -5);
    Frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // This pixel lies in both rectangles, so blue shows that the later overlay covers the earlier
    // one.
    ExpectColor(device->ReadPixel(20, 20), kBlue);
    ExpectColor(device->ReadPixel(70, 20), kGreen);
    ExpectColor(device->ReadPixel(70, 120), kRed);
    // The callbacks hold references to the local list and must be gone before the test returns.
    RenderSystem::Get().RemoveOverlay(late);
    RenderSystem::Get().RemoveOverlay(early);
    Frame();
    EXPECT_EQ(calls.size(), 2u);
    ExpectColor(device->ReadPixel(20, 20), kRed);
}

TEST_F(RenderSystemTest, HeadlessDrawsOnlyFramesWithAScreenshot) {
    // The next test's SetUp turns this on again.
    RenderSystem::Get().drawEveryFrame = false;
    Square("S", kRed, 0);
    Frame();
    ExpectColor(At({0, 0}), {0, 0, 0, 1}); // never drawn: still the empty surface
    std::string path = (assets / "shot.png").string();
    bool written = false;
    RenderSystem::Get().RequestScreenshot(path, [&](bool ok) { written = ok; });
    EXPECT_TRUE(RenderSystem::Get().ScreenshotPending());
    Frame();
    EXPECT_TRUE(written);
    EXPECT_FALSE(RenderSystem::Get().ScreenshotPending());
    ExpectColor(At({0, 0}), kRed);
    auto size = SpriteInfo::PngSize(path);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (PixelSize{90, 160}));
    bool failed = true;
    RenderSystem::Get().RequestScreenshot((assets / "no/such/dir/x.png").string(),
                                          [&](bool ok) { failed = !ok; });
    Frame();
    EXPECT_TRUE(failed);
}

// A held frame is drawn (so the driver prepares for it) but not shown, until the time is up or
// the hold is lifted.
TEST_F(RenderSystemTest, HeldFramesAreDrawnButShownOnlyOnceTheHoldEnds) {
    RenderSystem& rs = RenderSystem::Get();
    Square("S", kRed, 0);
    rs.HoldFrames(0.1);
    Frame();
    EXPECT_FALSE(rs.LastFrameShown());
    ExpectColor(At({0, 0}), kRed);
    // Counts the frame above, then each further one not shown. The limit of 20 ends the loop if
    // the hold never does.
    int held = 1;
    while (!rs.LastFrameShown() && held < 20) {
        Frame();
        held += !rs.LastFrameShown();
    }
    EXPECT_TRUE(rs.LastFrameShown());
    EXPECT_NEAR(held, 6, 1) << "0.1 s at 60 frames a second";
    // Ten seconds is about 600 frames, so the next shown frame must be due to ShowFrames.
    rs.HoldFrames(10);
    Frame();
    EXPECT_FALSE(rs.LastFrameShown());
    rs.ShowFrames();
    Frame();
    EXPECT_TRUE(rs.LastFrameShown());
}

TEST_F(RenderSystemTest, WorldTextMeasuresAndDraws) {
    auto* obj = GameObject::New("Label");
    auto* t = obj->AddComponent<TextMesh>();
    t->text = "Hi";
    t->fontSize = 1;
    t->color = {0, 0, 0, 1};
    Vec2 shortSize = t->LocalSize();
    t->text = "Hi there";
    Vec2 longSize = t->LocalSize();
    EXPECT_GT(shortSize.x, 0.5f);
    EXPECT_GT(longSize.x, 2 * shortSize.x);
    EXPECT_NEAR(longSize.y, shortSize.y, 1e-4);
    // Room for "Hi" but not for the whole text, which is over twice as wide, so it must break into
    // more lines.
    t->wrapWidth = shortSize.x * 1.5f;
    EXPECT_GT(t->LocalSize().y, 1.8f * shortSize.y);
    t->wrapWidth = 0;
    t->text = "HHHH";
    Frame();
    // Dark pixels inside the text's bounds, none far outside it.
    Rect b = t->WorldBounds();
    int inside = 0, outside = 0;
    // A step of 0.0625 is one pixel, and the ranges stay inside the view, so no read falls off the
    // device.
    for (float x = -2.5f; x <= 2.5f; x += 0.0625f)
        for (float y = -4.5f; y <= 4.5f; y += 0.0625f) {
            bool dark = At({x, y}).r < 0.5f;
            // The margin of 0.1 is 1.6 pixels, so soft letter edges at the border do not count as
            // outside.
            bool in = x >= b.x - 0.1f && x <= b.x + b.w + 0.1f && y >= b.y - 0.1f && y <= b.y + b.h + 0.1f;
            (in ? inside : outside) += dark;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // Plain text takes its colour from the tint: a colour change needs no new letters.
    t->color = {1, 0, 0, 1};
    Frame();
    int red = 0;
    for (float x = b.x; x <= b.x + b.w; x += 0.0625f)
        red += At({x, 0}).r > 0.8f && At({x, 0}).g < 0.3f;
    EXPECT_GT(red, 3);
}

} // namespace

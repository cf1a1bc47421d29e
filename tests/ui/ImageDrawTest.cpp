/*
 * Draws an Image through the real render path into a small offscreen device and reads single
 * pixels back to see which parts are covered. Each test changes the image or its group, runs a
 * frame so that the change is drawn, then probes points well away from the expected edges. One
 * canvas unit is a tenth of a pixel, and pixel y grows upwards.
 */
#include "tests/ui/UITestUtil.h"

#include "engine/platform/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"

using namespace eng;

namespace {
constexpr Color kRed{1, 0, 0, 1};
} // namespace

/// Draws into a 108x192 offscreen view; the canvas scaler maps the 1080x1920 reference onto it.
class ImageDrawTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        device = RenderDevice::CreateOffscreen(108, 192);
        ASSERT_TRUE(device);
        RenderSystem::Get().SetDevice(device.get());
        RenderSystem::Get().drawEveryFrame = true;
        canvas->gameObject->AddComponent<CanvasScaler>();
        // With no size of its own, the image covers the whole canvas until SetNativeSize gives it
        // one.
        image = GameObject::New("Bar", canvas->gameObject)->AddComponent<Image>();
        image->color = kRed;
    }
    void TearDown() override {
        // The render system holds a plain pointer to the device, so it must let go before the
        // fixture's unique_ptr frees it.
        RenderSystem::Get().SetDevice(nullptr);
        UITest::TearDown();
    }
    // The thresholds leave room for rounding in the stored colour.
    bool Red(int x, int y) {
        Color c = device->ReadPixel(x, y);
        return c.r > 0.9f && c.g < 0.1f;
    }
    std::unique_ptr<RenderDevice> device;
    Image* image = nullptr;
};

TEST_F(ImageDrawTest, FillsShowTheRightPartOfTheImage) {
    struct Probe {
        int x, y;
        bool red;
    };
    struct Case {
        const char* what;
        ImageFillMethod method;
        float amount;
        int origin;
        std::vector<Probe> probes;
    };
    // The first case shows that None ignores the amount: 0.3 still draws everything. For bars,
    // origin 0 fills from the left and 1 from the right, so a right quarter of 108 pixels starts
    // at x = 81.
    const std::vector<Case> cases = {
        {"whole", ImageFillMethod::None, 0.3f, 0, {{10, 10, true}, {98, 180, true}}},
        {"left half", ImageFillMethod::Horizontal, 0.5f, 0, {{20, 96, true}, {80, 96, false}}},
        {"right quarter", ImageFillMethod::Horizontal, 0.25f, 1, {{100, 96, true}, {60, 96, false}}},
        {"empty bar", ImageFillMethod::Horizontal, 0, 0, {{2, 96, false}}},
        // From the top, clockwise: a quarter covers the top-right quadrant only.
        {"radial quarter",
         ImageFillMethod::Radial360,
         0.25f,
         2,
         {{80, 150, true}, {20, 150, false}, {80, 40, false}, {20, 40, false}}},
        {"radial three quarters",
         ImageFillMethod::Radial360,
         0.75f,
         2,
         {{80, 150, true}, {80, 40, true}, {20, 40, true}, {20, 150, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->fillOrigin = c.origin;
        Frame();
        for (const Probe& p : c.probes)
            EXPECT_EQ(Red(p.x, p.y), p.red) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(ImageDrawTest, GroupAlphaFadesAndNativeSizeFollowsTheSprite) {
    image->gameObject->AddComponent<CanvasGroup>()->alpha = 0;
    Frame();
    EXPECT_FALSE(Red(54, 96));
    image->gameObject->GetComponent<CanvasGroup>()->alpha = 1;
    Frame();
    EXPECT_TRUE(Red(54, 96));

    image->sprite = Sprite::MakeShape(Sprite::Kind::Circle, {300, 200});
    image->SetNativeSize();
    Frame();
    // 300x200 reference units are 30x20 pixels here, centred.
    EXPECT_TRUE(Red(54, 96));
    // Half of 30x20 is 15 by 10, so 13 pixels sideways is still inside, while 17 sideways and 12
    // upwards are outside.
    EXPECT_TRUE(Red(54 + 13, 96));
    EXPECT_FALSE(Red(54 + 17, 96));
    EXPECT_FALSE(Red(54, 96 + 12));
}

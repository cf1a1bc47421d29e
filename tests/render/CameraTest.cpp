/*
 * Checks the conversions between world and screen on a 1080 x 1920 screen, then which camera
 * counts as the main one. Each case sets up the fixture's camera and converts one point both ways.
 * Screen y runs up from the bottom, and screen z carries the distance from the camera, which is
 * what lets the way back recover the world z.
 */
#include "RenderTestUtil.h"

#include "engine/platform/Screen.h"

using namespace eng;

namespace {

class CameraTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Screen::Set(1080, 1920); // 192 pixels per unit at size 5
    }
};

TEST_F(CameraTest, WorldAndScreenConvertBothWays) {
    struct Case {
        Vec3 camPos;
        float rotation, size;
        Vec3 world, screen;
    };
    // The view's centre falls on (540, 960). With 192 pixels per unit, world (1, 2) lands at 540 +
    // 192 = 732 and 960 + 384 = 1344, and its z is 0 - (-10) = 10.
    const Case cases[] = {
        {{0, 0, -10}, 0, 5, {0, 0, 0}, {540, 960, 10}},
        {{0, 0, -10}, 0, 5, {1, 2, 0}, {732, 1344, 10}},
        {{0, 0, -10}, 0, 5, {-2.8125f, -5, 0}, {0, 0, 10}}, // bottom-left corner of the view
        {{3, -2, -10}, 0, 5, {3, -2, 4}, {540, 960, 14}},
        {{0, 0, -10}, 0, 6.5f, {0, 6.5f, 0}, {540, 1920, 10}},
        {{0, 0, -10}, 90, 5, {1, 0, 0}, {540, 768, 10}}, // camera turned left: +x shows downwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "world " << c.world.x << "," << c.world.y << " rot " << c.rotation);
        camera->transform().localPosition = c.camPos;
        camera->transform().localRotation = c.rotation;
        camera->orthographicSize = c.size;
        Vec3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
        Vec3 w = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-4);
    }
    // Undoes the quarter turn of the last case, which would otherwise carry over into the view and
    // the ray below.
    camera->transform().localRotation = 0;
    camera->transform().localPosition = {0, 0, -10};
    camera->orthographicSize = 5;
    Rect view = camera->WorldView();
    EXPECT_NEAR(view.w, 5.625f, 1e-4);
    EXPECT_NEAR(view.h, 10, 1e-4);
    // 1152 is 192 pixels above the middle row, so the ray starts one unit up.
    Ray ray = camera->ScreenPointToRay({540, 1152});
    EXPECT_NEAR(ray.origin.y, 1, 1e-4);
    EXPECT_EQ(ray.direction, Vec3(0, 0, 1));
}

TEST_F(CameraTest, MainIsTheDeepestEnabledCamera) {
    EXPECT_EQ(Camera::Main(), camera);
    auto* second = GameObject::New("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera); // tie: the earlier one
    second->depth = 1;
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), camera);
    // The second camera is still disabled, so with this object inactive no candidate is left and
    // Main gives null.
    camera->gameObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    camera->gameObject->SetActive(true);
    World::Get().Clear();
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace

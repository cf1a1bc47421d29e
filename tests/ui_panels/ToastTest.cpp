/*
 * Follows a toast through time by stepping frames and reading the text's alpha, its colour and the
 * root's active state. A toast of duration 1 fades in for 0.5 s, holds for 1 s and fades out for
 * 0.5 s, so it lasts 2 s.
 */
#include "../core/CoreTestUtil.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ToastMessage.h"

using namespace eng;

class ToastTest : public CoreTest {
protected:
    // The component is wired to an inactive root and given one frame before the first toast. The
    // text and image colours are unusual on purpose, so that their return afterwards can be
    // recognised.
    void SetUp() override {
        CoreTest::SetUp();
        auto* holder = GameObject::New("Toast");
        root_ = GameObject::New("toast", holder);
        root_->AddComponent<Image>()->color = Color{1, 1, 1, 0.9f};
        auto* t = GameObject::New("txt", root_);
        text_ = t->AddComponent<Text>();
        text_->color = Color{0.2f, 0.4f, 0.6f, 1};
        loc_ = t->AddComponent<Localize>();
        root_->SetActive(false);
        toast_ = holder->AddComponent<ToastMessage>();
        toast_->toast = root_;
        toast_->txt = text_;
        Frames(1);
    }
    void TearDown() override {
        Time::timeScale = 1;
        CoreTest::TearDown();
    }
    // Converts to whole frames at 60 per second, rounded to the nearest: 0.25 s is 15 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    GameObject* root_ = nullptr;
    Text* text_ = nullptr;
    Localize* loc_ = nullptr;
    ToastMessage* toast_ = nullptr;
};

// The checks fall at 0.25, 0.75, 1.25, 1.75, 1.95 and 2.05 s after the start.
TEST_F(ToastTest, FadesInHoldsAndFadesOutInBlack) {
    toast_->showToast("Internet_offlinenotification", 1);
    EXPECT_TRUE(root_->ActiveSelf());
    EXPECT_EQ(loc_->term, "Internet_offlinenotification");
    Seconds(0.25f);
    EXPECT_NEAR(text_->color.a, 0.5f, 0.05f);
    EXPECT_EQ(text_->color.r, 0.0f) << "the text shows black whatever its own colour";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(text_->color.a, 1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(text_->color.a, 1.0f) << "held for the duration";
    Seconds(0.5f);
    EXPECT_NEAR(text_->color.a, 0.5f, 0.05f);
    Seconds(0.2f);
    EXPECT_TRUE(root_->ActiveSelf());
    Seconds(0.1f);
    EXPECT_FALSE(root_->ActiveSelf()) << "duration + 1 s in all";
    EXPECT_FLOAT_EQ(text_->color.b, 0.6f) << "its own colour comes back";
    EXPECT_FLOAT_EQ(root_->GetComponent<Image>()->color.a, 0.9f);
}

// With the time scale at 0, only unscaled time can bring the toast to its end by 2.1 s.
TEST_F(ToastTest, RunsItsCourseWhileTheGameIsPaused) {
    Time::timeScale = 0;
    toast_->showToast("X", 1);
    Seconds(0.75f);
    EXPECT_TRUE(root_->ActiveSelf());
    EXPECT_FLOAT_EQ(text_->color.a, 1.0f);
    Seconds(1.35f);
    EXPECT_FALSE(root_->ActiveSelf());
}

// The first toast ends at 2.0 s; the second, begun at 1.0 s, would last until 3.0 s but is already
// hidden at 2.1 s.
TEST_F(ToastTest, TheFirstToastsEndHidesTheSecond) {
    toast_->showToast("A", 1);
    Seconds(1.0f);
    toast_->showToast("B", 1);
    EXPECT_EQ(loc_->term, "B");
    Seconds(1.1f);
    EXPECT_FALSE(root_->ActiveSelf()) << "the first sequence ended and hid the shared root";
}

// The rules of the tap-count and timing levels, played on their real templates with taps: the
// clock's own time, the one tap that drops the claw, one seat per chick.
#include "tests/drag/DragTestUtil.h"

#include "core/LevelMapBase.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "puzzles/play/Level20.h"
#include "puzzles/play/Level6.h"
#include "puzzles/play/Q6MoveController.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"

#include <unistd.h>

#include <filesystem>
#include <string>

using namespace eng;

namespace {
constexpr float kFrame = 1.0f / 60;
}

class TapLevelRulesTest : public DragWorldTest {
protected:
    void SetUp() override {
        DragWorldTest::SetUp();
        TimerHelper::ResetForTests();
        camera->orthographicSize = 7;
        Resources::SetRoot(MINDLOOM_ASSETS_DIR);
        data_ = std::filesystem::temp_directory_path() / ("mindloom-tap-rules-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_);
        Application::SetPersistentDataPath(data_.string());
        Application::SetHeadless(true);
        StaticData::userData = UserData::CreateNewUserData();
        GameObject::New("Audio")->AddComponent<GameAudioMgr>();
        Frame();
    }
    void TearDown() override {
        TimerHelper::ResetForTests();
        DragWorldTest::TearDown();
        Resources::ClearCache();
        std::filesystem::remove_all(data_);
    }
    LevelMapBase* Load(int n) {
        auto t = Resources::LoadTemplate("puzzlora/Level " + std::to_string(n));
        if (!t)
            return nullptr;
        root_ = t->Instantiate();
        root_->name = "PlayLevel";
        Frames(2);
        return root_->GetComponent<LevelMapBase>();
    }
    GameObject* Obj(const std::string& path) const { return root_->FindChild(path); }
    void Tap(Vec2 world) {
        Frame({InputEvent::PointerDown(Screen(world))});
        Frame({InputEvent::PointerUp(Screen(world))});
    }
    void Tap(const std::string& path) { Tap(Obj(path)->transform.Position().xy()); }
    /// Seconds of frames until `done` holds (at most `limit`); -1 when it never did.
    template <class F> float Until(F done, float limit) {
        for (float t = 0; t <= limit; t += kFrame) {
            if (done())
                return t;
            Frame();
        }
        return -1;
    }

    GameObject* root_ = nullptr;
    std::filesystem::path data_;
};

TEST_F(TapLevelRulesTest, TheClockTurnsOnceInItsSetTimeAndNoTapCountsAfterIt) {
    auto* level = dynamic_cast<Level20*>(Load(20));
    ASSERT_NE(level, nullptr);
    ASSERT_FLOAT_EQ(level->clockSetTime, 5);
    Frames(60);
    // A frame holds more than three clock steps: the hand keeps game time, not one step a frame.
    float turned = -Obj("clock/hand")->transform.localRotation;
    EXPECT_NEAR(turned, 72 + 2 * kFrame * 72, 2.5f);
    EXPECT_NEAR(level->slider->fillAmount, turned / 360, 1e-4f);
    float rest = Until([&] { return level->GetGameState() != GameState::Playing; }, 6);
    ASSERT_GE(rest, 0);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_NEAR(1 + 2 * kFrame + rest, 5, 3 * kFrame);
    EXPECT_FLOAT_EQ(Obj("clock/hand")->transform.localRotation, -360);
    Tap(Vec2{0, -2});
    Frames(70);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
}

TEST_F(TapLevelRulesTest, OnlyTheFirstTapDropsTheClawAndADropOnNothingDecidesNothing) {
    auto* level = dynamic_cast<Level6*>(Load(6));
    ASSERT_NE(level, nullptr);
    Q6MoveController* arm = level->moveController.Get();
    // Nothing met yet (the level's own tap area does not count): no verdict.
    arm->Check();
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_FALSE(Obj("xObj")->ActiveSelf());
    float startY = arm->transform().Position().y;
    Tap(Vec2{0, 0});
    // A second tap while the claw opens and drops must not stop the drop.
    Frames(12);
    Tap(Vec2{0, 0});
    float won = Until([&] { return level->GetGameState() != GameState::Playing; }, 2);
    ASSERT_GE(won, 0);
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_LT(arm->transform().Position().y, startY - 3);
    EXPECT_TRUE(Obj("arm/grab")->ActiveSelf());
    EXPECT_FALSE(Obj("Correct")->ActiveSelf());
}

TEST_F(TapLevelRulesTest, EachChickFillsOneSeatAndTheNinthWins) {
    LevelMapBase* level = Load(40);
    ASSERT_NE(level, nullptr);
    // Two taps on the same chick as it shrinks away seat it once.
    Tap("chick0");
    Tap("chick0");
    Frames(20);
    EXPECT_TRUE(Obj("seat0")->ActiveSelf());
    EXPECT_FALSE(Obj("seat1")->ActiveSelf());
    EXPECT_FALSE(Obj("chick0")->ActiveSelf());
    for (int i = 1; i < 8; ++i)
        Tap("chick" + std::to_string(i));
    Frames(20);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_FALSE(Obj("seat8")->ActiveSelf());
    Tap("chick8");
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_TRUE(Obj("seat8")->ActiveSelf());
}

// The pick-the-right-one rules on the real level templates, played with taps: the countdown that
// confirms a pick, what stays locked meanwhile, the tap-twice pick and the look-first nest.
#include "tests/drag/LevelTemplateTest.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "puzzles/play/CountdownRing.h"

#include <string>

using namespace eng;

// Hides the base's Load to remember the level in `level_`, which State reads, so State may be
// called only after a Load. Clip reads the length of the actual cooldown sound, so the expected
// times follow the audio file and not a number written here.
class PickRulesTest : public LevelTemplateTest {
protected:
    LevelMapBase* Load(int n) {
        level_ = LevelTemplateTest::Load(n);
        return level_;
    }
    void Tap(const std::string& path) { TapAt(At(path)); }
    GameState State() const { return level_->GetGameState(); }
    float Clip() const { return GameAudioMgr::GetInstance()->GetAudioByType(AudioType::Cooldown)->Length(); }

    LevelMapBase* level_ = nullptr;
};

TEST_F(PickRulesTest, TheRingConfirmsAPickAfterTheCooldownClipAndEverythingWaitsForTheWrongMark) {
    struct Case {
        int level;
        const char* wrong;
        const char* right;
        const char* endArt;
    } cases[] = {
        {10, "iron", "cotton", "crown"}, {29, "eight", "nine", "star"}, {71, "ropeB", "coil", "longRope"}};
    float clip = Clip();
    // The tap on the right answer must fall inside the countdown, which needs a clip of some
    // length.
    ASSERT_GT(clip, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(Load(c.level));
        auto* fill = Obj("UI/coolDownCanvas/fill")->GetComponent<Image>();
        Tap(c.wrong);
        // Locked while it counts: the right one does nothing now.
        float started = Until([&] { return fill->fillAmount > 0; }, 1);
        EXPECT_GT(started, 0);
        Tap(c.right);
        float counted = Until([&] { return Obj("xObj")->ActiveSelf(); }, clip + 1);
        // Grown in 0.3 s, a hundred steps over the clip, decided on the tick after the last.
        EXPECT_NEAR(started + 2 * kFrame + counted, 0.3f + clip + clip / 100, 4 * kFrame);
        EXPECT_NEAR(fill->fillAmount, 1.0f, 1e-4f);
        // The ring is put away by scaling its canvas to nothing, while its fill stays full.
        EXPECT_EQ(Obj("UI/coolDownCanvas")->transform.localScale, (Vec2{0, 0}));
        EXPECT_NEAR(
            Vec2::Distance(Obj("xObj")->transform.Position().xy(), Obj(c.wrong)->transform.Position().xy()),
            0, 1e-3f);
        // Still locked while the cross shows.
        Tap(c.right);
        Frames(10);
        EXPECT_NEAR(fill->fillAmount, 1.0f, 1e-4f);
        EXPECT_GE(Until([&] { return !Obj("xObj")->ActiveSelf(); }, 3), 0);
        EXPECT_EQ(State(), GameState::Playing);
        // The same tap that was ignored during the count and under the cross is now accepted,
        // which shows that the lock was lifted.
        Tap(c.right);
        EXPECT_GE(Until([&] { return State() == GameState::Win; }, clip + 1), 0);
        EXPECT_TRUE(Obj(c.endArt)->ActiveSelf());
        Destroy(root_);
        Frames(2);
    }
}

TEST_F(PickRulesTest, TheDadIsPickedByASecondTapAndAnyOtherManLoses) {
    float clip = Clip();
    ASSERT_TRUE(Load(36));
    auto* fill = Obj("UI/ringdad/fill")->GetComponent<Image>();
    Tap("dad");
    Frames(60);
    EXPECT_EQ(fill->fillAmount, 0) << "one tap only shows the man";
    // The man's animation shows that the first tap was taken, although no countdown has begun.
    auto shown = Obj("dad")->GetComponent<SkeletonAnimation>()->AnimationState().GetCurrent(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->animationName, "dad_win");
    Tap("manA");
    EXPECT_EQ(Obj("manA")->GetComponent<SkeletonAnimation>()->AnimationState().GetCurrent(0)->animationName,
              "man1_win");
    // The second tap need not follow the first directly: dad was tapped before manA, and this tap
    // still starts his countdown.
    Tap("dad");
    float decided = Until([&] { return State() != GameState::Playing; }, clip + 1);
    // The same sum as for the ring in the other pick levels: growing, the clip, and one tick more.
    EXPECT_NEAR(decided, 0.3f + clip + clip / 100, 4 * kFrame);
    EXPECT_EQ(State(), GameState::Win);
    EXPECT_TRUE(Obj("dadMark")->ActiveSelf());
    EXPECT_FALSE(Obj("manAMark")->ActiveSelf());
    Destroy(root_);
    Frames(2);

    ASSERT_TRUE(Load(36));
    Tap("manB");
    Tap("manB");
    EXPECT_GE(Until([&] { return State() == GameState::Lose; }, clip + 1), 0);
    EXPECT_TRUE(Obj("manBMark")->ActiveSelf());
}

TEST_F(PickRulesTest, AnAnswerCountsOnlyAfterTheNestWasOpenedAndClosed) {
    ASSERT_TRUE(Load(48));
    auto* warning = Obj("warning")->GetComponent<SpriteRenderer>();
    Tap("ans0");
    // The warning must rise to nearly full and fade again, each within 0.4 s. Waiting for the peak
    // first keeps the second wait from passing on a warning that never appeared.
    EXPECT_GT(Until([&] { return warning->color.a > 0.9f; }, 0.4f), 0);
    EXPECT_GE(Until([&] { return warning->color.a < 0.01f; }, 0.4f), 0);
    Frames(2);
    EXPECT_FALSE(Obj("mark0")->ActiveSelf());
    Tap("nest");
    EXPECT_TRUE(Obj("picture")->ActiveSelf());
    // Only the open picture takes taps: answers and the nest wait.
    Tap("ans0");
    Frames(30);
    EXPECT_FALSE(Obj("mark0")->ActiveSelf());
    // The tap is dropped entirely: it neither marks the answer nor brings up the warning.
    EXPECT_LT(warning->color.a, 0.01f);
    Tap("picture");
    EXPECT_FALSE(Obj("picture")->ActiveSelf());
    Tap("ans0");
    EXPECT_TRUE(Obj("mark0")->ActiveSelf());
    EXPECT_GE(Until([&] { return State() == GameState::Win; }, 2), 0);
}

/// No audio manager, so no cooldown clip.
class SilentPickTest : public DragWorldTest {
protected:
    void SetUp() override {
        DragWorldTest::SetUp();
        // Timers are cleared after the world is set up and again before it is taken down, so none
        // left by one test can fire in another.
        TimerHelper::ResetForTests();
    }
    void TearDown() override {
        TimerHelper::ResetForTests();
        DragWorldTest::TearDown();
    }
};

TEST_F(SilentPickTest, WithoutACooldownClipTheRingDecidesAtOnceAndOnlyOnce) {
    auto* level = GameObject::New("Level")->AddComponent<LevelMapBase>();
    int decided = 0;
    CountdownRing::Run(level, {}, {}, [&] { ++decided; });
    // Checked before any frame has run, so the decision must come from within Run itself. The -1
    // shows that no timer was left behind, and the ten frames that it does not decide again.
    EXPECT_EQ(decided, 1);
    EXPECT_EQ(level->timerID, -1);
    Frames(10);
    EXPECT_EQ(decided, 1);
}

TEST_F(PickRulesTest, AWrongCoverFadesAndComesBackInItsOwnColours) {
    struct Case {
        int level;
        const char* wrong;
    } cases[] = {{16, "cupA"}, {65, "boxA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(Load(c.level));
        std::vector<SpriteRenderer*> parts =
            Obj(std::string(c.wrong) + "/cover")->GetComponentsInChildren<SpriteRenderer>();
        // Colours are taken before the tap and compared whole afterwards, not just by alpha. A
        // tinted part that came back white would fail.
        std::vector<Color> before;
        for (SpriteRenderer* s : parts)
            before.push_back(s->color);
        Tap(c.wrong);
        Frames(30);
        for (SpriteRenderer* s : parts)
            EXPECT_LT(s->color.a, 0.1f);
        // A second wait, twice as long as the first, in which the cover must return completely.
        Frames(60);
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i]->color, before[i]) << parts[i]->gameObject->name;
        EXPECT_EQ(State(), GameState::Playing);
        Destroy(root_);
        Frames(2);
    }
}

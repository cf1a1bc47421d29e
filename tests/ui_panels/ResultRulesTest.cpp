/*
 * Checks what the result panel shows and does after a win: the IQ text and its count-up, the rate
 * prompt and the choice of the next level. The fixture registers the panels with the manager and
 * starts it, and each panel test then puts progress into StaticData before Win() opens the result
 * panel. The panel's effects are read back from StaticData, the shown "IQ" parameter and the
 * manager's current panel.
 */
#include "PanelTestUtil.h"

#include "core/Constant.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Text.h"
#include "ui/CommingSoonPanel.h"
#include "ui/ResultPanel.h"

#include <cmath>

using namespace eng;

// Covers rounding on both sides of the half (71.004 gives "71", 71.006 gives "71.01") and a carry
// into the whole number (72.999 gives "73").
TEST(ResultIQText, RoundsToTwoDecimalsWithoutTrailingZeros) {
    struct Case {
        float value;
        const char* shown;
    } cases[] = {{70.0f, "70"},   {70.5f, "70.5"},    {71.37f, "71.37"}, {72.999f, "73"},
                 {71.004f, "71"}, {71.006f, "71.01"}, {0.0f, "0"},       {100.1f, "100.1"}};
    for (const Case& c : cases)
        EXPECT_EQ(ResultPanel::IQText(c.value), c.shown) << c.value;
}

class ResultPanelTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        result_ = AddPanel<ResultPanel>(PanelType::ResultPanel);
        auto* iq = GameObject::New("iqText", result_->gameObject);
        iq->AddComponent<Text>();
        result_->iqText = iq->AddComponent<Localize>();
        // Plain probes are enough for the game and rate panels, as the tests only ask whether they
        // are shown or current.
        game_ = AddPanel(PanelType::GamePanel);
        rate_ = AddPanel(PanelType::RatePanel);
        notice_ = AddPanel<CommingSoonPanel>(PanelType::CommingSoonPanel);
        Start();
        home_->SetActive(false);
    }
    /// The result panel as the win flow opens it.
    void Win(int level, bool checkRate) {
        // Set before opening, so the panel already finds the finished level when it is activated.
        StaticData::playLevel = level;
        Open(PanelType::ResultPanel, true, {{"checkRate", checkRate}});
    }
    std::string ShownIQ() const { return result_->iqText->GetParameter("IQ"); }

    ResultPanel* result_ = nullptr;
    ProbePanel* game_ = nullptr;
    ProbePanel* rate_ = nullptr;
    CommingSoonPanel* notice_ = nullptr;
};

TEST_F(ResultPanelTest, IqCountsUpInHundredthsToTheNewValue) {
    StaticData::userData.currentLevel = 2; // level 1 just advanced progress
    Win(1, true);
    // The stored IQ has its new value as soon as the panel opens, while the shown one still starts
    // from 70.
    float target = StaticData::userData.currentIQ;
    EXPECT_GE(target, 71.0f - 1e-4f);
    EXPECT_LE(target, 73.0f + 1e-4f);
    EXPECT_FLOAT_EQ(std::round(target * 100) / 100, target) << "the gain has two decimals";
    EXPECT_EQ(ShownIQ(), "70");

    float last = 70;
    int steps = 0;
    // A gain of 1 to 3 points takes about 100 to 300 steps, so the cap of 400 only ends a count
    // that never arrives.
    while (ShownIQ() != ResultPanel::IQText(target) && steps < 400) {
        Frames(1);
        float now = std::stof(ShownIQ());
        // One step of 0.01 per tick; the last one lands on the new value itself.
        EXPECT_LE(now - last, ShownIQ() == ResultPanel::IQText(target) ? 0.0201f : 0.0101f);
        EXPECT_GE(now, last);
        last = now;
        ++steps;
    }
    EXPECT_EQ(ShownIQ(), ResultPanel::IQText(target));
    EXPECT_GT(steps, 90);
    EXPECT_FALSE(Shown(rate_)) << "no rate prompt below level 10";
}

// Level 3 is replayed with the frontier at 7: the IQ must stay as stored, and next leads to 7, not
// 4.
TEST_F(ResultPanelTest, ReplayOfAnOldLevelShowsTheCurrentIq) {
    StaticData::userData.currentLevel = 7;
    StaticData::userData.currentIQ = 80.25f;
    Win(3, false);
    EXPECT_EQ(ShownIQ(), "80.25");
    EXPECT_FLOAT_EQ(StaticData::userData.currentIQ, 80.25f);
    result_->GoToNextLevel();
    EXPECT_EQ(StaticData::playLevel, 7) << "next is always the frontier level";
}

// Prompts start at checkRate and repeat at each multiple of `every` after it: from 5 every 3,
// level 8 prompts (8 - 5 = 3) and 9 does not. With `every` 0 only the start level prompts, and a
// set `rated` silences it.
TEST_F(ResultPanelTest, RatePromptFollowsTheStoredRule) {
    struct Case {
        int level;
        int checkRate, every, rated;
        bool prompt;
    } cases[] = {
        {10, 10, 10, 0, true},  {20, 10, 10, 0, true}, {15, 10, 10, 0, false}, {9, 10, 10, 0, false},
        {10, 10, 10, 1, false}, {10, 10, 0, 0, true},  {20, 10, 0, 0, false},  {13, 10, -1, 0, true},
        {5, 5, 3, 0, true},     {8, 5, 3, 0, true},    {9, 5, 3, 0, false},
    };
    Win(1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " from " + std::to_string(c.checkRate) + " every " +
                     std::to_string(c.every) + " rated " + std::to_string(c.rated));
        Preferences::SetInt(PrefKeys::LEVEL_CHECK_RATE, c.checkRate);
        Preferences::SetInt(PrefKeys::LEVEL_RATE, c.every);
        Preferences::SetInt(PrefKeys::RATED, c.rated);
        // Hides the prompt of the previous case, which would otherwise still count as shown.
        rate_->gameObject->SetActive(false);
        result_->showRate(c.level);
        EXPECT_EQ(Shown(rate_), c.prompt);
        if (c.prompt) {
            EXPECT_EQ(Current(), PanelType::ResultPanel) << "the prompt is an overlay";
        }
    }
}

// The same level 10 is opened twice, so only the checkRate flag can make the difference.
TEST_F(ResultPanelTest, ReplaysNeverPrompt) {
    StaticData::userData.currentLevel = 12;
    Win(10, false);
    EXPECT_FALSE(Shown(rate_));
    Win(10, true);
    EXPECT_TRUE(Shown(rate_));
}

TEST_F(ResultPanelTest, AfterTheLastLevelTheNoticeThenRandomLevels) {
    StaticData::userData.currentLevel = Constant::TOTAL_LEVEL + 1;
    Win(Constant::TOTAL_LEVEL, false);
    result_->GoToNextLevel();
    EXPECT_EQ(Current(), PanelType::CommingSoonPanel);
    EXPECT_EQ(notice_->type, 1);
    // Lets the 0.1 s "Close" clip run out, since the panel is deactivated only at its end.
    Frames(10);
    EXPECT_FALSE(Shown(result_));

    StaticData::randomMode = true;
    // The pick is random, so it is repeated to give an out-of-range level a chance to appear.
    for (int i = 0; i < 40; ++i) {
        Win(Constant::TOTAL_LEVEL, false);
        result_->GoToNextLevel();
        EXPECT_GE(StaticData::playLevel, 1);
        EXPECT_LE(StaticData::playLevel, Constant::TOTAL_LEVEL - 1);
        EXPECT_EQ(Current(), PanelType::GamePanel);
    }
}

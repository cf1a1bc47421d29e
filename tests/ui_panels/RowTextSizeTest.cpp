/*
 * Loads the real panel templates, switches through six languages and measures the font size each
 * visible label gets in its box. Labels of one TextSizeGroup must agree on a size, and none may
 * fall below the readable minimum. The groups are collected once and reused, so every language is
 * measured on the same live objects.
 */
#include "PanelTestUtil.h"

#include "engine/core/Template.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSizeGroup.h"

using namespace eng;

/// The shipped screens in every language: the labels of each row show at one size, and that
/// size stays readable.
class RowTextSizeTest : public PanelTest {
protected:
    // The base set-up writes its own small assets first; only then is the root moved to the
    // shipped ones, and the localization reloaded from there.
    void SetUp() override {
        PanelTest::SetUp();
        Resources::SetRoot(MINDLOOM_ASSETS_DIR);
        LocalizationManager::Reload();
        Screen::Set(1080, 1920);
    }
    // Language and resource cache outlive a test, so both are put back before the base class
    // cleans up.
    void TearDown() override {
        LocalizationManager::SetLanguageCode("en");
        Resources::ClearCache();
        PanelTest::TearDown();
    }
};

TEST_F(RowTextSizeTest, EveryRowOfEveryScreenSharesOneReadableSizeInEveryLanguage) {
    // Canvas units at the 1080x1920 reference; the smallest any row may come down to.
    constexpr float kReadable = 26;
    GameObject* canvas = GameObject::New("Canvas");
    canvas->AddComponent<Canvas>();
    std::vector<TextSizeGroup*> groups;
    for (const char* name :
         {"Home", "PausePanel", "SettingPanel", "RatePanel", "LanguagePanel", "DailyRewardPanel"}) {
        auto t = Resources::LoadTemplate(std::string("panels/") + name);
        ASSERT_TRUE(t) << name;
        GameObject* root = t->Instantiate(canvas);
        root->SetActive(true);
        auto found = root->GetComponentsInChildren<TextSizeGroup>(true);
        // Without this check a screen that lost its groups would pass unmeasured.
        EXPECT_FALSE(found.empty()) << name << " has no row of shared size";
        groups.insert(groups.end(), found.begin(), found.end());
    }
    for (const char* code : {"en", "es", "fr", "de", "pt", "ru"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(LocalizationManager::SetLanguageCode(code));
        // Gives the new texts and the layout time to settle before measuring.
        Frames(2);
        for (TextSizeGroup* g : groups) {
            SCOPED_TRACE(g->gameObject->name);
            std::vector<float> shown;
            for (auto& ref : g->texts) {
                Text* t = ref.Get();
                ASSERT_NE(t, nullptr);
                if (!t->gameObject->ActiveInHierarchy())
                    continue;
                Vec2 box = t->gameObject->GetComponent<RectTransform>()->RectSize();
                shown.push_back(t->FittedFontSize(box));
                EXPECT_GE(shown.back(), kReadable) << t->text;
            }
            // With a single label the comparison below would hold trivially, and with none front()
            // would be invalid.
            ASSERT_GE(shown.size(), 2u);
            for (float s : shown)
                EXPECT_FLOAT_EQ(s, shown.front());
        }
    }
}

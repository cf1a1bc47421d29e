/*
 * Presses the link buttons and checks which address is handed to the system, or that a toast
 * appears when none can be. The fixture redirects the desktop's configuration directories, builds
 * the toast and two panels, then routes the log into log_. A case writes settings.json, clears the
 * traces of the previous case and invokes a button. Its outcome is read from the log line of the
 * headless opener and from the toast's state.
 */
#include "PanelTestUtil.h"

#include "engine/core/Log.h"
#include "engine/locale/Localize.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/RatePanel.h"
#include "ui/SettingPanel.h"
#include "ui/ToastMessage.h"
#include "ui/UpdatePannel.h"

#include <cstdlib>

using namespace eng;

/// The settings panel's link buttons and the store buttons, on a desktop of the test's own (no
/// scheme handlers) with the opener the settings name.
class LinksTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        auto xdg = assets_ / "xdg";
        std::filesystem::create_directories(xdg);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            setenv(v, xdg.c_str(), 1);
        // The suite's own opener would override the one each case sets.
        if (const char* o = std::getenv("MINDLOOM_LINK_OPENER"))
            suiteOpener_ = o;
        unsetenv("MINDLOOM_LINK_OPENER");
        GameObject* holder = GameObject::New("Toast");
        toastRoot_ = GameObject::New("toast", holder);
        GameObject* txt = GameObject::New("txt", toastRoot_);
        auto* text = txt->AddComponent<Text>();
        toastTerm_ = txt->AddComponent<Localize>();
        toastRoot_->SetActive(false);
        auto* toast = holder->AddComponent<ToastMessage>();
        toast->toast = toastRoot_;
        toast->txt = text;
        manager_->toastMessage = toast;
        settings_ = AddPanel<SettingPanel>(PanelType::SettingPanel);
        // Walks over the addresses of the three button references, so that each gets a Button
        // object of its own.
        for (auto* ref : {&settings_->rateBtn, &settings_->feedbackBtn, &settings_->fanpageBtn})
            *ref = GameObject::New("btn", settings_->gameObject)->AddComponent<Button>();
        update_ = AddPanel<UpdatePannel>(PanelType::UpdatePannel);
        // The cases press this button for the update panel and expect the store page from it.
        update_->closeBtn = GameObject::New("btn", update_->gameObject)->AddComponent<Button>();
        Start();
        // Both panels are opened here and given a frame, since the test itself only invokes their
        // buttons.
        Open(PanelType::SettingPanel, true);
        Open(PanelType::UpdatePannel, false);
        Frames(1);
        // Lowered so that the opener's line reaches the sink whatever level it is logged at.
        Log::SetMinLevel(LogLevel::Debug);
        // Installed last, so the lines logged while the panels are built do not land in log_.
        Log::SetSink([this](LogLevel, const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to go before the fixture does; a
        // later log line would otherwise call into a destroyed object.
        Log::SetSink(nullptr);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            unsetenv(v);
        // Empty means there was no opener to put back, and the variable stays unset.
        if (!suiteOpener_.empty())
            setenv("MINDLOOM_LINK_OPENER", suiteOpener_.c_str(), 1);
        PanelTest::TearDown();
    }
    // Both values are pasted into the JSON text as they are, so they must not contain quotes or
    // backslashes. The new file counts only after the reload.
    void UseSettings(const std::string& opener, const std::string& feedback) {
        WriteAsset("settings.json", R"({"storeWebUrl": "https://play.google.com/store/apps/details?id=x",
            "feedbackUrl": ")" + feedback +
                                        R"(", "fanPageUrl": "https://plumfable.example/fans",
            "linkOpener": [")" + opener +
                                        R"("]})");
        Settings::Reload();
    }
    /// The link handed over (headless runs start no program), or empty.
    std::string Opened() const {
        // Has to match the logged text to the letter. If that wording changes, this returns an
        // empty string and the cases that expect a link fail.
        const std::string mark = "open url (headless, not started): ";
        // The first matching line wins, so log_ must be emptied before each press.
        for (auto& l : log_)
            if (auto at = l.find(mark); at != std::string::npos)
                return l.substr(at + mark.size());
        return {};
    }
    GameObject* toastRoot_ = nullptr;
    Localize* toastTerm_ = nullptr;
    SettingPanel* settings_ = nullptr;
    UpdatePannel* update_ = nullptr;
    std::vector<std::string> log_;
    std::string suiteOpener_;
};

TEST_F(LinksTest, EachButtonOpensItsSettingOrSaysInAToastThatNothingCan) {
    struct Case {
        const char* name;
        std::string opener, feedback;
        int button; // 0 rate, 1 feedback, 2 fan page, 3 update
        // An empty value means that nothing may be opened and the toast must show instead.
        std::string opened;
    } cases[] = {
        {"rate: the store's web page where market:// has no handler", "true", "mailto:f@plumfable.example", 0,
         "https://play.google.com/store/apps/details?id=x"},
        {"update: the same page", "true", "mailto:f@plumfable.example", 3,
         "https://play.google.com/store/apps/details?id=x"},
        {"feedback by mail", "true", "mailto:f@plumfable.example", 1, "mailto:f@plumfable.example"},
        {"fan page", "true", "mailto:f@plumfable.example", 2, "https://plumfable.example/fans"},
        {"no opener program", "/nowhere/opener", "mailto:f@plumfable.example", 1, ""},
        {"no opener for the store either", "/nowhere/opener", "", 0, ""},
        {"feedback without an address", "true", "", 1, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(c.opener, c.feedback);
        log_.clear();
        toastRoot_->SetActive(false);
        // A term left from an earlier case would otherwise look like a toast of this one.
        toastTerm_->term.clear();
        Button* b = c.button == 0   ? settings_->rateBtn.Get()
                    : c.button == 1 ? settings_->feedbackBtn.Get()
                    : c.button == 2 ? settings_->fanpageBtn.Get()
                                    : update_->closeBtn.Get();
        b->onClick.Invoke();
        EXPECT_EQ(Opened(), c.opened);
        // One condition drives both toast checks: a case expects either a link or the toast with
        // its term, not both and not neither.
        EXPECT_EQ(toastRoot_->ActiveSelf(), c.opened.empty());
        EXPECT_EQ(toastTerm_->term, c.opened.empty() ? "Link_CannotOpen" : "");
    }
}

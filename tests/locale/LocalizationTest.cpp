/*
 * Checks how LocalizationManager finds a term's text and how Localize components show it. Each
 * test gets its own data folder with small English, Spanish and French term files, and both
 * preferences and terms are read again from there, so no stored choice leaks in from another run.
 * The manager, the preferences, the log sink and the environment variables are shared by the whole
 * process, so the fixture resets them around each test. Captured log lines show which fallbacks
 * and bad files were reported.
 */
#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/locale/Localize.h"
#include "engine/locale/SetLanguage.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace eng;
using LM = LocalizationManager;

namespace {

/// A fresh data folder for the test's life.
class DataDir {
public:
    // mkdtemp replaces the X's inside `base` itself, so the string is copied only after the call.
    // On failure the path is left empty.
    DataDir() {
        std::string base = std::filesystem::temp_directory_path().string() + "/mindloom-locale-XXXXXX";
        path_ = ::mkdtemp(base.data()) ? base : "";
        Application::SetPersistentDataPath(path_);
    }
    ~DataDir() {
        // The error_code overload is used so that a failed removal does not throw out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// Warnings and errors written while it lives.
struct LogCapture {
    // The sink holds `this`, so the destructor has to take it out before the vectors go away. Any
    // level other than Warning lands in `errors`.
    LogCapture() {
        Log::SetSink([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Warning ? warnings : errors).push_back(line);
        });
        Log::SetEcho(false);
    }
    ~LogCapture() {
        Log::SetSink(nullptr);
        Log::SetEcho(true);
    }
    std::vector<std::string> warnings, errors;
};

/// A fresh data folder, an assets folder with terms in three languages, no system language.
class LocalizationTest : public ::testing::Test {
protected:
    // The order matters: the environment and the files must be in place before the reloads, and
    // preferences are reloaded before the terms because the manager looks there for a stored
    // language. The data path was already set when the `dir` member was built.
    void SetUp() override {
        World::Get().Clear();
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("LANG");
        assets = dir.path() + "/assets";
        Resources::SetRoot(assets);
        Write("locale/en.json", R"({"PLAY": "Play level {[LEVEL_INDEX]}", "ONLY_EN": "English only"})");
        Write("locale/en/home.json", R"({"HOME_TITLE": "Mindloom", "PAGE": "Page {[PAGE_INDEX]}/8"})");
        Write("locale/es.json",
              R"({"PLAY": "Jugar nivel {[LEVEL_INDEX]}", "PAGE": "Página {[PAGE_INDEX]}/8"})");
        Write("locale/fr.json", R"({"PLAY": "Jouer le niveau {[LEVEL_INDEX]}"})");
        Preferences::Reload();
        LM::Reload();
    }
    void TearDown() override {
        World::Get().Clear();
        LM::Reload();
        ::unsetenv("LANG");
    }
    // Makes the folders it needs and replaces an existing file. A file written after SetUp is seen
    // once its language is loaded, as the German ones are when that language is chosen.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = assets + "/" + rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    /// A shown text with a Localize on it.
    Localize* Label(const std::string& term, GameObject* parent = nullptr) {
        if (!parent)
            parent = GameObject::New("Canvas");
        GameObject* o = GameObject::New("Label", parent);
        o->AddComponent<Text>();
        auto* l = o->AddComponent<Localize>();
        l->term = term;
        // The term was assigned straight to the field, so the text has to be refreshed by hand.
        l->OnLocalize();
        return l;
    }
    static std::string Shown(Localize* l) { return l->gameObject->GetComponent<Text>()->text; }

    DataDir dir;
    LogCapture log;
    std::string assets;
};

} // namespace

// A placeholder with no matching parameter, or one that is never closed, stays in the text exactly
// as written. A repeated placeholder is filled each time, so two DAY_INDEX marks with 3 give "33".
TEST_F(LocalizationTest, ParametersAreFilledInByName) {
    struct Case {
        const char* text;
        LM::Params params;
        const char* want;
    };
    const Case cases[] = {
        {"Level {[LEVEL_INDEX]}", {{"LEVEL_INDEX", "12"}}, "Level 12"},
        {"IQ {[IQ]} - v{[VERSION]}", {{"IQ", "71.37"}, {"VERSION", "1.0.0"}}, "IQ 71.37 - v1.0.0"},
        {"{[DAY_INDEX]}{[DAY_INDEX]}", {{"DAY_INDEX", "3"}}, "33"},
        {"Page {[PAGE_INDEX]} of {[MISSING]}", {{"PAGE_INDEX", "2"}}, "Page 2 of {[MISSING]}"},
        {"Broken {[LEVEL_INDEX", {{"LEVEL_INDEX", "1"}}, "Broken {[LEVEL_INDEX"},
        {"No parameters", {}, "No parameters"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LM::ApplyParameters(c.text, c.params), c.want) << c.text;
}

// A plain space between a word and its mark becomes a no-break space, so a line cannot wrap there.
// Just the space next to the mark changes: of the two in "a  !" the first stays. Text that has no
// space before the mark is returned as it was, as is a lone mark.
TEST_F(LocalizationTest, AMarkNeverStartsALineOnItsOwn) {
    const std::string nb = "\u00a0";
    struct Case {
        std::string text, want;
    } cases[] = {
        {"À bientôt !", "À bientôt" + nb + "!"},
        {"Prêt ? Allez : go ; fin", "Prêt" + nb + "? Allez" + nb + ": go" + nb + "; fin"},
        {"« Bravo »", "«" + nb + "Bravo" + nb + "»"},
        {"See you soon!", "See you soon!"},
        {"¡Hola! ¿Qué tal?", "¡Hola! ¿Qué tal?"},
        {"a  !", "a " + nb + "!"},
        {"!", "!"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Localize::KeepMarksWithWords(c.text), c.want) << c.text;
}

TEST_F(LocalizationTest, TermsComeFromTheLanguageFilesWithFallbacks) {
    // English comes from the default, as SetUp removed the language variables and nothing is
    // stored.
    EXPECT_EQ(LM::CurrentLanguageCode(), "en");
    EXPECT_EQ(LM::Localize("PLAY", {{"LEVEL_INDEX", "4"}}), "Play level 4");
    EXPECT_EQ(LM::GetTranslation("HOME_TITLE"), "Mindloom"); // from the folder of extra files
    ASSERT_TRUE(LM::SetLanguage("Spanish"));
    EXPECT_EQ(LM::CurrentLanguage(), "Spanish");
    // PAGE sits in the extra folder for English but in the main file for Spanish, so a term may
    // live in either place.
    EXPECT_EQ(LM::Localize("PAGE", {{"PAGE_INDEX", "2"}}), "Página 2/8");
    EXPECT_TRUE(log.warnings.empty());

    // Missing in Spanish: the English text, with one warning however often it is asked for.
    EXPECT_EQ(LM::GetTranslation("ONLY_EN"), "English only");
    EXPECT_EQ(LM::GetTranslation("ONLY_EN"), "English only");
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("ONLY_EN"), std::string::npos);
    // Missing everywhere: the key itself.
    EXPECT_EQ(LM::GetTranslation("NO_SUCH_TERM"), "NO_SUCH_TERM");
    EXPECT_FALSE(LM::HasTerm("NO_SUCH_TERM"));
    ASSERT_EQ(log.warnings.size(), 2u);
    EXPECT_NE(log.warnings[1].find("NO_SUCH_TERM"), std::string::npos);

    // An unknown name or code returns false and leaves the current language, Spanish here, as it
    // was.
    EXPECT_FALSE(LM::SetLanguage("Klingon"));
    EXPECT_FALSE(LM::SetLanguageCode("xx"));
    EXPECT_EQ(LM::CurrentLanguageCode(), "es");
}

// Follows one set of live labels through French, Spanish and English. Active texts must change
// inside the call that sets the language, with no frame run in between.
TEST_F(LocalizationTest, ALanguageChangeRelocalizesLiveTextsAtOnce) {
    GameObject* canvas = GameObject::New("Canvas");
    canvas->AddComponent<Canvas>();
    Localize* play = Label("PLAY", canvas);
    play->SetParameter("LEVEL_INDEX", 7);
    Localize* hidden = Label("PLAY", canvas);
    hidden->SetParameter("LEVEL_INDEX", 9);
    // Switched off before the language changes, so it misses the French update and has to be
    // rewritten on activation, with its own parameter 9 intact.
    hidden->gameObject->SetActive(false);
    // A Localize on a button finds the label below it.
    GameObject* btn = GameObject::New("playBtn", canvas);
    GameObject::New("Text", btn)->AddComponent<Text>();
    auto* onButton = btn->AddComponent<Localize>();
    onButton->SetTerm("HOME_TITLE");
    // A sentence placed in the world (no Text anywhere) is written on its TextMesh.
    GameObject* sign = GameObject::New("sign");
    auto* signText = GameObject::New("t", sign)->AddComponent<TextMesh>();
    signText->text = "authored";
    auto* onSign = sign->AddComponent<Localize>();
    onSign->SetTerm("PLAY");
    onSign->SetParameter("LEVEL_INDEX", 3);
    EXPECT_EQ(Shown(play), "Play level 7");
    EXPECT_EQ(btn->FindChild("Text")->GetComponent<Text>()->text, "Mindloom");
    EXPECT_EQ(signText->text, "Play level 3");

    // Ends at 3: French by code, Spanish by the setter and English by the automation action. The
    // refused "zz" does not count.
    int changes = 0;
    int id = LM::AddLanguageChangedListener([&] { ++changes; });
    ASSERT_TRUE(LM::SetLanguageCode("fr"));
    EXPECT_EQ(Shown(play), "Jouer le niveau 7");
    EXPECT_EQ(signText->text, "Jouer le niveau 3");
    EXPECT_EQ(changes, 1);
    hidden->gameObject->SetActive(true); // texts that were hidden catch up when shown
    EXPECT_EQ(Shown(hidden), "Jouer le niveau 9");
    // A new parameter value rewrites the text at once, in the current language, and stays in force
    // through the later changes.
    play->SetParameter("LEVEL_INDEX", 8);
    EXPECT_EQ(Shown(play), "Jouer le niveau 8");
    EXPECT_EQ(play->GetParameter("LEVEL_INDEX"), "8");

    // Language setters, as on the language panel, and the automation action.
    GameObject* source = GameObject::New("LocalizeManager");
    auto* src = source->AddComponent<LanguageSource>();
    auto* setter = GameObject::New("es")->AddComponent<SetLanguage>();
    setter->language = "Spanish";
    setter->source = src;
    EXPECT_FALSE(setter->IsCurrent());
    ASSERT_TRUE(setter->ApplyLanguage());
    EXPECT_TRUE(setter->IsCurrent());
    EXPECT_EQ(Shown(play), "Jugar nivel 8");
    ASSERT_TRUE(Automation::Run("setLanguage", "en"));
    EXPECT_EQ(Shown(play), "Play level 8");
    EXPECT_EQ(Automation::Fact("language"), Automation::Json("en"));
    EXPECT_FALSE(Automation::Run("setLanguage", "zz"));
    EXPECT_EQ(changes, 3);
    // The listener refers to a local counter, so it must not outlive the test.
    LM::RemoveLanguageChangedListener(id);
}

TEST_F(LocalizationTest, TheChoiceIsKeptAcrossRunsAndTheFirstRunFollowsTheSystem) {
    struct Case {
        const char* lang;
        const char* want;
    };
    // The language part before the underscore decides: "de_DE.UTF-8" gives "de". Japanese and the
    // plain "C" locale end up as English. German is picked although this fixture has written no
    // German file, so the choice does not depend on one being there.
    const Case firstRuns[] = {{"de_DE.UTF-8", "de"}, {"pt_BR", "pt"}, {"ja_JP.UTF-8", "en"}, {"C", "en"}};
    for (const Case& c : firstRuns) {
        SCOPED_TRACE(c.lang);
        ::setenv("LANG", c.lang, 1);
        LM::Reload();
        EXPECT_EQ(LM::CurrentLanguageCode(), c.want);
    }
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1); // LC_ALL beats LANG
    LM::Reload();
    EXPECT_EQ(LM::CurrentLanguageCode(), "ru");
    ::unsetenv("LC_ALL");
    EXPECT_FALSE(Preferences::HasKey(LM::kPreferenceKey)); // following the system stores nothing

    // LANG is still "C" from the last case, which would give English. Getting French after the
    // reload therefore proves that the stored code was used.
    ASSERT_TRUE(LM::SetLanguageCode("fr"));
    // A new run: preferences and terms read again; the stored choice beats the system language.
    Preferences::Reload();
    LM::Reload();
    EXPECT_EQ(LM::CurrentLanguageCode(), "fr");
    // Without parameters the placeholder is returned unfilled.
    EXPECT_EQ(LM::GetTranslation("PLAY"), "Jouer le niveau {[LEVEL_INDEX]}");
    EXPECT_EQ(Preferences::GetString(LM::kPreferenceKey), "fr");
}

// One file has a number for a term and another is an array. Each gives one error, in load order:
// the main file first, then the folder. Loading still succeeds, and PLAY, present in two files, is
// taken from de/a.json with a warning.
TEST_F(LocalizationTest, BadTermFilesAreReportedAndTheirGoodTermsKept) {
    Write("locale/de.json", R"({"PLAY": "Level {[LEVEL_INDEX]} spielen", "BAD": 3})");
    Write("locale/de/a.json", R"({"PLAY": "Spiele {[LEVEL_INDEX]}"})");
    Write("locale/de/b.json", R"(["not", "an", "object"])");
    ASSERT_TRUE(LM::SetLanguageCode("de"));
    EXPECT_EQ(LM::GetTranslation("PLAY"), "Spiele {[LEVEL_INDEX]}"); // the later file wins
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("locale/de.json: /BAD"), std::string::npos);
    EXPECT_NE(log.errors[1].find("locale/de/b.json"), std::string::npos);
    ASSERT_FALSE(log.warnings.empty());
    EXPECT_NE(log.warnings[0].find("defined again"), std::string::npos);
}

/*
 * Measures localized text from the asset files and fails when a best-fit text cannot shrink enough
 * for its box. One test instantiates the panel templates, collects their texts once and measures
 * the same objects again for each screen size and language. The other reads boxes and styles
 * straight from the level JSON and measures bare Text values without building a level. Both end in
 * ExpectFits. The language is static state, so a text has to be filled in again after each switch
 * before it is measured.
 */
#include "PanelTestUtil.h"

#include "engine/core/Template.h"
#include "engine/locale/LocalizationManager.h"
#include "engine/locale/Localize.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Both tests loop over this list, so a language left out of it is not measured.
const char* kLanguages[] = {"en", "es", "fr", "de", "pt", "ru", "it", "tr", "pl", "ja", "ko", "zh"};

/// The longest values the game fills in.
const LocalizationManager::Params kParams = {
    {"LEVEL_INDEX", "85"}, {"PAGE_INDEX", "8"}, {"IQ", "245"}, {"VERSION", "1.0.0"}, {"DAY_INDEX", "7"}};

/// What must hold for a best-fit text: at the size it comes down to, the whole block lies inside
/// its box (so nothing is cut), when drawn at `scale` screen pixels per canvas unit.
void ExpectFits(const Text& t, Vec2 box, float scale, const std::string& where) {
    float size = t.FittedFontSize(box, scale);
    Vec2 block = t.BlockSize(size, box.x, scale);
    // Half a screen pixel, expressed in canvas units: 0.5 at scale 1, but 1 at scale 0.5. It
    // absorbs rounding without letting a visible part of the block stick out.
    const float slack = 0.5f / scale;
    EXPECT_LE(block.x, box.x + slack) << where << ": \"" << t.text << "\" at " << size;
    EXPECT_LE(block.y, box.y + slack) << where << ": \"" << t.text << "\" at " << size;
}

} // namespace

/// Every screen in every language at both phone sizes: each best-fit text of a panel, with the
/// longest values filled in, fits its box; the hint panel and the result panel with every level's
/// hint and closing sentence.
class BestFitTextTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The root is set before the reload, so that the reload runs with the real asset directory
        // in place.
        Resources::SetRoot(MINDLOOM_ASSETS_DIR);
        LocalizationManager::Reload();
    }
    void TearDown() override {
        // Language and cache outlive the fixture; they are put back here so that a later test in
        // the same process does not start in the last language of the loop.
        LocalizationManager::SetLanguageCode("en");
        Resources::ClearCache();
        PanelTest::TearDown();
    }
};

TEST_F(BestFitTextTest, EveryPanelTextFitsItsBoxInEveryLanguage) {
    GameObject* canvas = GameObject::New("Canvas");
    canvas->AddComponent<Canvas>();
    // Pairs of "panel/object" and the text. The panels stay under the canvas until the test ends,
    // so these pointers can be used in the later loops.
    std::vector<std::pair<std::string, Text*>> texts;
    // Texts whose term the panel picks when it opens: every level's hint and closing sentence.
    std::map<std::string, std::string> runtimeTerms = {{"HintPanel/message", "_hint"},
                                                       {"ResultPanel/messageContent", "_end"}};
    for (auto& f : fs::directory_iterator(fs::path(MINDLOOM_ASSETS_DIR) / "panels")) {
        std::string name = f.path().stem().string();
        auto t = Resources::LoadTemplate("panels/" + name);
        ASSERT_TRUE(t) << name;
        GameObject* root = t->Instantiate(canvas);
        root->SetActive(true);
        // Only texts with a Localize beside them are collected, since it is their wording that
        // changes with the language.
        for (Localize* l : root->GetComponentsInChildren<Localize>(true))
            if (Text* text = l->gameObject->GetComponent<Text>(); text && text->bestFit)
                texts.push_back({name + "/" + l->gameObject->name, text});
    }
    // Without a lower bound a wrong path or a renamed component would leave the list nearly empty,
    // and the loops below would pass with little measured.
    ASSERT_GT(texts.size(), 30u);
    for (auto& [where, ending] : runtimeTerms)
        ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [&](auto& t) { return t.first == where; }))
            << where;
    // Every term key, from the English files (every language has the same keys).
    std::set<std::string> terms;
    for (auto& f : fs::directory_iterator(fs::path(MINDLOOM_ASSETS_DIR) / "locale" / "en")) {
        std::ifstream in(f.path());
        // With exceptions switched off, a broken file yields a discarded value instead of a throw.
        // That value is not an object, so the loop adds nothing from it.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        for (auto it = j.begin(); j.is_object() && it != j.end(); ++it)
            terms.insert(it.key());
    }
    ASSERT_GT(terms.size(), 100u);
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}}) {
        Screen::Set(w, h);
        for (const char* code : kLanguages) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(w));
            ASSERT_TRUE(LocalizationManager::SetLanguageCode(code));
            // A frame runs after the screen and language change and before the boxes are read, so
            // per-frame layout has had its turn.
            Frames(1);
            for (auto& [where, text] : texts) {
                Vec2 box = text->gameObject->GetComponent<RectTransform>()->RectSize();
                // Screen pixels per canvas unit, from the width alone: 1080 gives 1 and 540 gives
                // 0.5.
                const float scale = float(w) / 1080.0f;
                if (auto r = runtimeTerms.find(where); r != runtimeTerms.end()) {
                    // Picks the terms that end in the suffix. For "Level12_hint" and "_hint" the
                    // comparison starts at 12 - 5 = 7. The length test comes first because a
                    // shorter term would make the unsigned subtraction wrap, and compare throws on
                    // a start past the end.
                    for (const std::string& term : terms)
                        if (term.size() > r->second.size() &&
                            term.compare(term.size() - r->second.size(), r->second.size(), r->second) == 0) {
                            text->text = LocalizationManager::Localize(term);
                            ExpectFits(*text, box, scale, where + " " + term);
                        }
                    continue;
                }
                // With the longest parameters; a term without them reads the same.
                if (Localize* l = text->gameObject->GetComponent<Localize>())
                    text->text = LocalizationManager::Localize(l->term, kParams);
                ExpectFits(*text, box, scale, where);
            }
        }
    }
}

TEST_F(BestFitTextTest, EveryLevelQuestionFitsItsBoxInEveryLanguage) {
    // The question band spans the level canvas (1080 wide at the reference size).
    struct Question {
        std::string level;
        std::string term;
        Vec2 box;
        // Used as a plain value without a GameObject: it carries only the font settings and the
        // wording that the measuring calls read.
        Text style;
    };
    std::vector<Question> questions;
    for (auto& f : fs::directory_iterator(fs::path(MINDLOOM_ASSETS_DIR) / "puzzlora")) {
        std::ifstream in(f.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        // Skips files that did not parse as well as those without a node tree.
        if (!j.is_object() || !j.contains("children"))
            continue;
        for (auto& child : j["children"]) {
            // Questions are looked for in one place only: the direct children of a top-level node
            // named "UI".
            if (child.value("name", "") != "UI" || !child.contains("children"))
                continue;
            for (auto& node : child["children"]) {
                std::string term;
                nlohmann::json rect, text;
                // The parts are gathered first and judged after the loop, so their order in the
                // file does not matter.
                for (auto& c : node.value("components", nlohmann::json::array())) {
                    std::string type = c.value("type", "");
                    if (type == "Localize")
                        term = c.value("term", "");
                    else if (type == "RectTransform")
                        rect = c;
                    else if (type == "Text")
                        text = c;
                }
                if (term.empty() || !text.value("bestFit", false) || !rect.is_object())
                    continue;
                auto anchorMin = rect.value("anchorMin", std::vector<float>{0.5f, 0.5f});
                auto anchorMax = rect.value("anchorMax", std::vector<float>{0.5f, 0.5f});
                auto delta = rect.value("sizeDelta", std::vector<float>{100, 100});
                Question q{f.path().stem().string(), term, {}, {}};
                // Size of a stretched rect: the anchor span times the 1080x1920 reference plus
                // sizeDelta. Anchors 0 to 1 with a delta of -80 give 1000 wide; the defaults, with
                // both anchors at 0.5, give 100x100.
                q.box = {(anchorMax[0] - anchorMin[0]) * 1080 + delta[0],
                         (anchorMax[1] - anchorMin[1]) * 1920 + delta[1]};
                q.style.fontSize = text.value("fontSize", 40.0f);
                q.style.minFontSize = text.value("minFontSize", 12.0f);
                q.style.bold = text.value("bold", false);
                q.style.wrap = text.value("wrap", true);
                q.style.bestFit = true;
                questions.push_back(std::move(q));
            }
        }
    }
    ASSERT_GT(questions.size(), 40u);
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(LocalizationManager::SetLanguageCode(code));
        for (Question& q : questions) {
            q.style.text = LocalizationManager::Localize(q.term);
            // The same two scales as the screens of the panel test. They are passed in directly,
            // so no screen has to be set and the box stays in reference units.
            for (float scale : {1.0f, 0.5f})
                ExpectFits(q.style, q.box, scale, q.level);
        }
    }
}

/*
 * Checks the real term files in the assets folder, without starting the engine. It reads them into
 * one map per language and compares each map with the English one in both directions, then
 * compares the file names. A last pass walks the other JSON assets, gathers the term keys they
 * name and looks each up in English. English is the reference throughout, so a key missing there
 * counts as an error wherever else it appears.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A language must be listed here to be checked, and a folder under locale that is not listed fails
// the file test.
const char* kLanguages[] = {"en", "es", "fr", "de", "pt", "ru", "it", "tr", "pl", "ja", "ko", "zh"};

json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    // With exceptions turned off, a missing or malformed file gives a discarded value. That is
    // neither an object nor an array, so callers can test for it by type.
    return json::parse(in, nullptr, false);
}

/// The merged terms of one language, as the game loads them.
std::map<std::string, std::string> Terms(const std::string& code) {
    std::map<std::string, std::string> terms;
    fs::path root = fs::path(MINDLOOM_ASSETS_DIR) / "locale";
    std::vector<fs::path> files{root / (code + ".json")};
    if (fs::is_directory(root / code))
        for (auto& f : fs::directory_iterator(root / code))
            if (f.path().extension() == ".json")
                files.push_back(f.path());
    // Directory order is unspecified, so the extra files are sorted to make the result repeatable.
    // The main file keeps its place at the front, and a key repeated in a later file replaces the
    // earlier text.
    std::sort(files.begin() + 1, files.end());
    for (auto& f : files) {
        json j = ReadJson(f);
        EXPECT_TRUE(j.is_object()) << f;
        // The type is tested in the loop condition, so a file that is not an object is reported
        // above and then adds nothing. Values that are not strings are left out, and so show up
        // later as missing terms.
        for (auto it = j.begin(); j.is_object() && it != j.end(); ++it)
            if (it->is_string())
                terms[it.key()] = it->get<std::string>();
    }
    return terms;
}

// Returns a set, so a translation may reorder or repeat parameters: "{[A]} of {[B]}" and "{[B]}:
// {[A]}" compare equal. Names are matched as capitals and underscores only.
std::set<std::string> Parameters(const std::string& text) {
    static const std::regex param(R"(\{\[([A-Z_]+)\]\})");
    std::set<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), param), end; it != end; ++it)
        out.insert((*it)[1]);
    return out;
}

/// Term keys named by templates and scenes: Localize terms, closing sentences and hint sentences.
void CollectTerms(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if ((k == "term" || k == "endMessage") && it->is_string() && !it->get<std::string>().empty())
                out.insert(it->get<std::string>());
            if (k == "hintData" && it->is_object() && it->contains("text") && (*it)["text"].is_string() &&
                !(*it)["text"].get<std::string>().empty())
                out.insert((*it)["text"].get<std::string>());
            // Goes into each value, including those just matched, so that keys nested at any depth
            // are found.
            CollectTerms(*it, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j)
            CollectTerms(v, out);
    }
}
} // namespace

TEST(ShippedTermsTest, EveryLanguageHasEveryTermWithTheSameParameters) {
    auto english = Terms("en");
    ASSERT_FALSE(english.empty());
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        auto terms = Terms(code);
        for (auto& [key, text] : english) {
            auto it = terms.find(key);
            if (it == terms.end()) {
                ADD_FAILURE() << "no \"" << key << "\" in " << code;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << key;
            EXPECT_EQ(Parameters(it->second), Parameters(text)) << key;
        }
        // The other direction: a key English lacks is probably misspelt or left over, and the loop
        // above would not notice it.
        for (auto& [key, text] : terms)
            EXPECT_TRUE(english.count(key)) << "\"" << key << "\" only in " << code;
    }
}

TEST(ShippedTermsTest, EveryLanguageHasTheSameTermFilesAsEnglish) {
    fs::path root = fs::path(MINDLOOM_ASSETS_DIR) / "locale";
    std::set<std::string> english;
    for (auto& f : fs::directory_iterator(root / "en"))
        english.insert(f.path().filename().string());
    ASSERT_FALSE(english.empty());
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(fs::is_regular_file(root / (std::string(code) + ".json")));
        // Stays empty for a language without a folder, which then fails the comparison as English
        // has at least one file.
        std::set<std::string> files;
        if (fs::is_directory(root / code))
            for (auto& f : fs::directory_iterator(root / code))
                files.insert(f.path().filename().string());
        EXPECT_EQ(files, english);
    }
    // A language folder the game does not offer would never be shown.
    std::set<std::string> offered(std::begin(kLanguages), std::end(kLanguages));
    for (auto& f : fs::directory_iterator(root)) {
        if (f.is_directory()) {
            EXPECT_TRUE(offered.count(f.path().filename().string())) << f.path();
        }
    }
}

TEST(ShippedTermsTest, EveryTermATemplateNamesExists) {
    auto english = Terms("en");
    std::set<std::string> used;
    for (auto& f : fs::recursive_directory_iterator(MINDLOOM_ASSETS_DIR)) {
        fs::path p = f.path();
        // The term files are skipped because they define keys instead of using them.
        if (p.extension() != ".json" || p.string().find("/locale/") != std::string::npos)
            continue;
        CollectTerms(ReadJson(p), used);
    }
    // Guards the loop below, which would pass without checking anything if the walk found no
    // terms.
    EXPECT_GT(used.size(), 20u);
    for (auto& term : used)
        EXPECT_TRUE(english.count(term)) << "\"" << term << "\" is used but has no words";
}

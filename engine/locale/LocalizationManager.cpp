/*
 * Chooses the current language and looks up, caches and fills in its texts. Public calls that need
 * the language go through Start, which picks it once, and TermsOf, which loads a language's files
 * on first request. SetLanguage changes the shared state, then the fonts, the stored preference,
 * the live labels and finally the listeners, in that order. Reload drops the choice and the cache,
 * so the next call goes through the same loading again.
 */
#include "engine/locale/LocalizationManager.h"

#include "engine/core/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/locale/Localize.h"
#include "engine/platform/FontLibrary.h"
#include "engine/storage/Preferences.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace eng {

namespace {

using Terms = std::map<std::string, std::string>;

struct State {
    bool started = false;
    std::string code = "en";
    std::map<std::string, Terms> terms; ///< by code, loaded on first use
    std::set<std::string> warned;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};

// A function-local static is built on first use, so it is ready even when static initialisers
// elsewhere call in early.
State& S() {
    static State s;
    return s;
}

// Merges one file into `into`. An entry that is not a text is logged and skipped while the rest
// still load. `seenHere` is shared by all files of one language, which is how a key repeated in
// another file is noticed.
void ReadTermFile(const std::string& rel, Terms& into, std::set<std::string>& seenHere) {
    std::string text;
    if (!Resources::ReadText(rel, text))
        return;
    Json j;
    if (!ParseJson(text, rel, j))
        return;
    if (!j.is_object()) {
        Log::Error(rel, ": /: expected an object of term texts");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) {
            Log::Error(rel, ": /", it.key(), ": expected a text");
            continue;
        }
        if (seenHere.count(it.key()))
            Log::Warning(rel, ": term \"", it.key(), "\" is defined again; this text wins");
        seenHere.insert(it.key());
        into[it.key()] = it.value().get<std::string>();
    }
}

const Terms& TermsOf(const std::string& code) {
    auto& all = S().terms;
    if (auto it = all.find(code); it != all.end())
        return it->second;
    // The entry is made before reading, so a language without files is cached as empty and not
    // looked for again until Reload. Map references survive later insertions, which lets callers
    // hold one language's terms while another loads.
    Terms& t = all[code];
    std::set<std::string> seen;
    ReadTermFile("locale/" + code + ".json", t, seen);
    std::string dir = Resources::FilePath("locale/" + code);
    // With an error code, a missing or unreadable directory counts as having no files instead of
    // throwing here.
    std::error_code ec;
    if (!dir.empty() && std::filesystem::is_directory(dir, ec)) {
        std::vector<std::string> files;
        for (auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                files.push_back(e.path().filename().string());
        // Directory iteration order is unspecified; sorting fixes which file wins. For "en" the
        // order is en.json, then en/a.json, then en/b.json, with later texts replacing earlier
        // ones.
        std::sort(files.begin(), files.end());
        for (auto& f : files)
            ReadTermFile("locale/" + code + "/" + f, t, seen);
    }
    return t;
}

// Han characters are drawn in the style of the language that reads them.
void TellFonts(const std::string& code) {
    FontLibrary& fonts = FontLibrary::Get();
    // Held until the function returns, so the change is made under the font library's lock.
    auto lock = fonts.Lock();
    fonts.SetHanLanguage(code);
}

void Start() {
    State& s = S();
    if (s.started)
        return;
    s.started = true;
    std::string stored = Preferences::GetString(LocalizationManager::kPreferenceKey);
    // A stored value that matches no offered language is passed over, and the system language is
    // tried as if nothing were stored.
    if (const LanguageInfo* l = LocalizationManager::FindLanguage(stored); l && !stored.empty()) {
        s.code = l->code;
    } else {
        std::string sys = LocalizationManager::SystemLanguageCode();
        s.code = sys.empty() ? "en" : sys;
    }
    TellFonts(s.code);
}

void WarnOnce(const std::string& key, const std::string& message) {
    if (S().warned.insert(key).second)
        Log::Warning(message);
}

// The variable exists for its initialiser, which registers the automation hooks before main; the
// lambdas touch the language state only when invoked.
[[maybe_unused]] const bool gAutomation = [] {
    Automation::SetAction("setLanguage", [](const Automation::Json& arg) {
        return arg.is_string() && LocalizationManager::SetLanguage(arg.get<std::string>());
    });
    Automation::SetFact("language",
                        [] { return Automation::Json(LocalizationManager::CurrentLanguageCode()); });
    return true;
}();

} // namespace

const std::vector<LanguageInfo>& LocalizationManager::Languages() {
    static const std::vector<LanguageInfo> list = {
        {"English", "en"},    {"Spanish", "es"},  {"French", "fr"},  {"German", "de"},
        {"Portuguese", "pt"}, {"Russian", "ru"},  {"Italian", "it"}, {"Turkish", "tr"},
        {"Polish", "pl"},     {"Japanese", "ja"}, {"Korean", "ko"},  {"Chinese", "zh"}};
    return list;
}

// Matching is exact and case-sensitive. The pointer refers to the static list and stays valid
// while the program runs.
const LanguageInfo* LocalizationManager::FindLanguage(const std::string& nameOrCode) {
    for (const auto& l : Languages())
        if (l.name == nameOrCode || l.code == nameOrCode)
            return &l;
    return nullptr;
}

// For "pt_BR.UTF-8" the loop stops at the dot with "pt_br", and the part before the first
// underscore gives "pt".
std::string LocalizationManager::CodeOfLocale(const std::string& locale) {
    // "pt_BR.UTF-8@euro", "zh-Hans-CN": language, then script or region parts.
    std::string lower;
    for (char ch : locale) {
        if (ch == '.' || ch == '@')
            break;
        // The cast matters because tolower is undefined for negative char values.
        lower += char(std::tolower(static_cast<unsigned char>(ch == '-' ? '_' : ch)));
    }
    std::string code = lower.substr(0, lower.find('_'));
    if (code == "zh") {
        // Only Simplified Chinese is offered: Traditional script and regions stay unmatched.
        std::string rest = lower.size() > 2 ? lower.substr(2) : "";
        // "zh_TW" leaves "_tw" and is refused, while "zh-Hans-HK" is kept because an explicit
        // Simplified script outweighs the region.
        for (const char* traditional : {"_hant", "_tw", "_hk", "_mo"})
            if (rest.find(traditional) != std::string::npos && rest.find("_hans") == std::string::npos)
                return "";
    }
    const LanguageInfo* l = code.empty() ? nullptr : FindLanguage(code);
    return l ? l->code : "";
}

std::string LocalizationManager::SystemLanguageCode() {
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // "C.UTF-8" is caught by the prefix test. An unset locale is empty and does not return here,
    // so LANGUAGE is still consulted.
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return "";
    // LANGUAGE is the user's list of preferred languages, in order; the C locale turns it off.
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string all(list);
        // Takes the first entry the game offers: "sv:pt_BR:en" skips "sv" and returns "pt". After
        // the last entry `start` is one past the size, which ends the loop.
        for (size_t start = 0; start <= all.size();) {
            size_t end = all.find(':', start);
            if (end == std::string::npos)
                end = all.size();
            std::string code = CodeOfLocale(all.substr(start, end - start));
            if (!code.empty())
                return code;
            start = end + 1;
        }
    }
    return CodeOfLocale(locale);
}

std::string LocalizationManager::CurrentLanguageCode() {
    Start();
    return S().code;
}

std::string LocalizationManager::CurrentLanguage() {
    const LanguageInfo* l = FindLanguage(CurrentLanguageCode());
    return l ? l->name : "English";
}

bool LocalizationManager::SetLanguage(const std::string& name) {
    const LanguageInfo* l = FindLanguage(name);
    if (!l) {
        Log::Error("Localization: no language \"", name, "\"");
        return false;
    }
    // Must come before the assignment: otherwise a later first call to Start would choose again
    // and could overwrite this language.
    Start();
    S().code = l->code;
    TellFonts(l->code);
    // A failed save is only logged; the new language still applies for this run.
    if (!Preferences::SetString(kPreferenceKey, l->code))
        Log::Warning("Localization: the language choice could not be stored");
    LocalizeAll();
    // Labels are already updated when listeners run. The copy lets a listener add or remove
    // others, though one removed during this round is still called.
    auto listeners = S().listeners;
    for (auto& [id, fn] : listeners)
        if (fn)
            fn();
    return true;
}

// Accepts codes alone, so "French" fails here although SetLanguage would take it.
bool LocalizationManager::SetLanguageCode(const std::string& code) {
    for (const auto& l : Languages())
        if (l.code == code)
            return SetLanguage(l.name);
    Log::Error("Localization: no language with code \"", code, "\"");
    return false;
}

bool LocalizationManager::HasTerm(const std::string& term) {
    return TermsOf(CurrentLanguageCode()).count(term) || TermsOf("en").count(term);
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
    const std::string code = CurrentLanguageCode();
    const Terms& here = TermsOf(code);
    if (auto it = here.find(term); it != here.end())
        return it->second;
    const Terms& en = TermsOf("en");
    if (auto it = en.find(term); it != en.end()) {
        WarnOnce(code + "/" + term,
                 "Localization: term \"" + term + "\" has no " + code + " text; English shown");
        return it->second;
    }
    WarnOnce("*/" + term, "Localization: missing term \"" + term + "\"");
    return term;
}

// With N set to 3, "Level {[N]}!" copies "Level ", looks up "N", appends "3" and resumes after the
// closing mark. Inserted values are not scanned again, so a value containing "{[" appears
// literally.
std::string LocalizationManager::ApplyParameters(const std::string& text, const Params& params) {
    if (params.empty())
        return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find("{[", i);
        if (open == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        size_t close = text.find("]}", open + 2);
        // An opening mark that is never closed is plain text, so the remainder is copied as it
        // stands.
        if (close == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        auto it = params.find(text.substr(open + 2, close - open - 2));
        if (it != params.end())
            out += it->second;
        else
            out.append(text, open, close + 2 - open);
        i = close + 2;
    }
    return out;
}

std::string LocalizationManager::Localize(const std::string& term, const Params& params) {
    return ApplyParameters(GetTranslation(term), params);
}

void LocalizationManager::LocalizeAll() {
    for (eng::Localize* l : eng::Localize::Live())
        l->OnLocalize();
}

// Ids start at 1 and are not reused, even after Reload, so an old id cannot remove someone else's
// listener.
int LocalizationManager::AddLanguageChangedListener(std::function<void()> fn) {
    S().listeners.push_back({S().nextListener, std::move(fn)});
    return S().nextListener++;
}

void LocalizationManager::RemoveLanguageChangedListener(int id) {
    std::erase_if(S().listeners, [id](const auto& e) { return e.first == id; });
}

// Listeners are kept and no label is refreshed here. The "en" is a placeholder until Start chooses
// again.
void LocalizationManager::Reload() {
    State& s = S();
    s.started = false;
    s.code = "en";
    s.terms.clear();
    s.warned.clear();
}

} // namespace eng

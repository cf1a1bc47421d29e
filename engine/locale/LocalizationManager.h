#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

/// One language the game offers: its English name ("Spanish") and code ("es").
struct LanguageInfo {
    std::string name;
    std::string code;
};

/// The game's texts by term key, per language.
///
/// Terms live in assets/locale/<code>.json, one JSON object {"TERM_KEY": "text", ...}, and in any
/// number of further files assets/locale/<code>/*.json of the same shape, merged in file-name
/// order (so each screen or colleague can own a file; a key defined twice is a warning and the
/// later file wins).
///
/// Texts carry named parameters written {[NAME]}, e.g. "Level {[LEVEL_INDEX]}"; Localize
/// replaces each with its value and leaves unknown ones as written, so a missing value shows.
///
/// A term missing in the current language falls back to English, and one missing everywhere to
/// its key; either is logged once as a warning.
///
/// The current language is the player's stored choice (preference "language" holding the code);
/// without one, the system language (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) when the game has it,
/// else English.
/// Changing it stores the choice and re-localizes every enabled Localize component at once.
/// Automation: action "setLanguage" with a code (or name), fact "language" (the current code).
class LocalizationManager {
public:
    using Params = std::map<std::string, std::string>;
    static constexpr const char* kPreferenceKey = "language";

    /// English, Spanish, French, German, Portuguese, Russian, Italian, Turkish, Polish, Japanese,
    /// Korean and (Simplified) Chinese.
    static const std::vector<LanguageInfo>& Languages();
    static const LanguageInfo* FindLanguage(const std::string& nameOrCode);

    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    /// By English name ("French") or, for convenience, by code. False (logged) when unknown.
    static bool SetLanguage(const std::string& name);
    static bool SetLanguageCode(const std::string& code);

    /// True when the current language or English has the term.
    static bool HasTerm(const std::string& term);
    /// The term's text in the current language with the fallbacks above; parameters untouched.
    static std::string GetTranslation(const std::string& term);
    /// GetTranslation with `params` applied.
    static std::string Localize(const std::string& term, const Params& params = {});
    /// Replaces every {[NAME]} whose NAME is in `params`.
    static std::string ApplyParameters(const std::string& text, const Params& params);

    /// Re-localizes every enabled Localize component now.
    static void LocalizeAll();
    /// Runs after each language change (pictures by language and the like). Returns an id.
    static int AddLanguageChangedListener(std::function<void()> fn);
    static void RemoveLanguageChangedListener(int id);

    /// Forgets loaded terms and the current language; the next use reads files and preferences
    /// again, as a new start of the program would.
    static void Reload();
    /// The code the system asks for (from the environment), or "" when it is none of ours.
    static std::string SystemLanguageCode();
    /// Our code for a locale name ("it_IT.UTF-8", "zh_CN", "zh-Hans"), or "" when none of ours.
    static std::string CodeOfLocale(const std::string& locale);
};

} // namespace eng

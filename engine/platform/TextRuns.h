#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Splits UTF-8 text into clusters: one emoji sequence (flags, ZWJ sequences, keycaps, skin tones,
/// variation selectors kept together), one letter with its combining marks, a space, or a line
/// break. Each cluster is marked as drawn by the emoji font or the text font.
class TextRuns {
public:
    enum class Kind { Text, Emoji, Space, Newline };
    struct Cluster {
        std::string utf8;
        Kind kind = Kind::Text;
    };
    /// Which font has a glyph for a code point; decides for symbols that exist in both styles.
    struct Coverage {
        std::function<bool(char32_t)> text;
        std::function<bool(char32_t)> emoji;
    };

    static std::vector<Cluster> Split(std::string_view utf8, const Coverage& coverage);
    /// Coverage of the real fonts.
    static Coverage FontCoverage();

    /// Whether a line may break between two touching letters (no space between them). Latin and
    /// Korean words break only at spaces; Han and kana between any two characters, except that
    /// closing punctuation (。、！？」） and the like, small kana, the long vowel mark) never starts a
    /// line and opening punctuation (「（ and the like) never ends one.
    static bool BreakBetween(char32_t before, char32_t after);
    /// Han, kana, CJK punctuation and full-width forms: written without spaces.
    static bool IsWide(char32_t c);

    /// Decodes UTF-8; invalid bytes become U+FFFD.
    static std::u32string Decode(std::string_view utf8);
    static void Append(std::string& out, char32_t cp);
};

} // namespace eng

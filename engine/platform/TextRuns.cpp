/*
 * Cuts UTF-8 text into clusters, the pieces that are drawn and wrapped as one, and marks each as
 * text, emoji, space or newline. Split decodes the bytes to code points, joins a base character
 * with the marks, skin tones, tags and joined characters that follow it, and encodes the group
 * again with Append. The coverage functions passed in settle doubtful cases by telling which font
 * has the base character. BreakBetween and IsWide hold the separate rules for where a line may
 * break between touching characters.
 */
#include "engine/platform/TextRuns.h"

#include "engine/platform/FontLibrary.h"

#include <string_view>

namespace eng {

namespace {

bool IsRegional(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool IsSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}
bool IsTag(char32_t c) {
    return c >= 0xE0020 && c <= 0xE007F;
}
bool IsVariation(char32_t c) {
    return c >= 0xFE00 && c <= 0xFE0F;
}
bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF);
}
// The zero-width joiner, the selectors for emoji and text style, and the enclosing keycap. The
// keycap also passes IsCombining, which is how it joins a cluster.
constexpr char32_t kZwj = 0x200D, kEmojiStyle = 0xFE0F, kTextStyle = 0xFE0E, kKeycap = 0x20E3;

bool In(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

// Never at the start of a line: closing brackets and quotes, stops and commas, marks that end a
// sentence, iteration marks, the long vowel mark and small kana.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"!),.:;?]}\u00BB\u2019\u201D\u2025\u2026\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017"
        U"\u3019\u301B\u301C\u301E\u301F\u303B\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087"
        U"\u308E\u3095\u3096\u309D\u309E\u30A0\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7"
        U"\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD\u30FE\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D"
        U"\uFF5D\uFF60\uFF61\uFF63\uFF64\uFF65";
    return In(c, kSet) || (c >= 0x31F0 && c <= 0x31FF);
}

// Never at the end of a line: opening brackets and quotes.
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kSet = U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014"
                                                U"\u3016\u3018\u301A\u301D\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
    return In(c, kSet);
}

} // namespace

bool TextRuns::IsWide(char32_t c) {
    // Hangul is not here: Korean puts spaces between words and breaks lines there, as Latin does.
    return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x312F) || (c >= 0x3190 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// One wide side is enough, so a line may break between Latin and Han. "日本" may break, "本。" may not
// because of the stop, and "「日" may not because of the bracket.
bool TextRuns::BreakBetween(char32_t before, char32_t after) {
    if (!IsWide(before) && !IsWide(after))
        return false;
    return !NoBreakBefore(after) && !NoBreakAfter(before);
}

// Bad input does not stop it: a byte that starts no valid sequence becomes one U+FFFD and decoding
// resumes at the next byte, so C0 80 gives two. Text that is not empty therefore gives at least
// one code point, which callers rely on when they read the first.
std::u32string TextRuns::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, 0 if it cannot lead. E2 82 AC starts as 2, then becomes
        // 0x82 and 0x20AC as each further byte adds six bits.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are as invalid as broken bytes.
        if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                   (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// Undoes Decode for one code point and does not check its range. U+FFFD comes out as EF BF BD.
void TextRuns::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Each question takes the library's lock itself. LayOut already holds that lock, so it passes its
// own functions instead.
TextRuns::Coverage TextRuns::FontCoverage() {
    return {[](char32_t c) {
                FontLibrary& fonts = FontLibrary::Get();
                auto lock = fonts.Lock();
                return fonts.TextHasGlyph(c);
            },
            [](char32_t c) {
                FontLibrary& fonts = FontLibrary::Get();
                auto lock = fonts.Lock();
                return fonts.EmojiHasGlyph(c);
            }};
}

std::vector<TextRuns::Cluster> TextRuns::Split(std::string_view utf8, const Coverage& coverage) {
    std::u32string cps = Decode(utf8);
    std::vector<Cluster> out;
    size_t i = 0;
    while (i < cps.size()) {
        char32_t base = cps[i];
        Cluster cl;
        if (base == '\n' || base == '\r') {
            // "\r\n" is one break.
            i += (base == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') ? 2 : 1;
            out.push_back({"\n", Kind::Newline});
            continue;
        }
        if (base == ' ' || base == '\t' || base == 0x3000) {
            // Tabs and the wide ideographic space become one plain space here.
            out.push_back({" ", Kind::Space});
            ++i;
            continue;
        }
        size_t start = i++;
        bool emojiStyle = false, textStyle = false, joined = false, modified = false;
        // Three regional letters in a row give one flag and one single letter.
        if (IsRegional(base) && i < cps.size() && IsRegional(cps[i]))
            ++i; // a flag is two regional letters
        while (i < cps.size()) {
            char32_t c = cps[i];
            if (IsVariation(c) || IsSkinTone(c) || IsTag(c) || IsCombining(c)) {
                emojiStyle |= c == kEmojiStyle || c == kKeycap;
                textStyle |= c == kTextStyle;
                modified |= IsSkinTone(c) || IsTag(c);
                ++i;
            } else if (c == kZwj && i + 1 < cps.size()) {
                // Takes the joiner and the character after it; the loop goes on, so that
                // character's own modifiers join too.
                joined = true;
                i += 2;
            } else {
                break;
            }
        }
        for (size_t k = start; k < i; ++k)
            Append(cl.utf8, cps[k]);
        // A text selector wins over everything. Next, among clusters with an emoji sign, joined
        // and regional ones are emoji even if the font lacks the base; the rest ask the font, or
        // pass when no function is given. Last, a plain symbol from 0x2000 on turns emoji only
        // when the text font lacks it and the emoji font has it.
        bool emoji;
        if (textStyle)
            emoji = false;
        else if (emojiStyle || joined || modified || IsRegional(base) || base >= 0x1F000)
            emoji = !coverage.emoji || coverage.emoji(base) || joined || IsRegional(base);
        else
            emoji = base >= 0x2000 && coverage.text && !coverage.text(base) && coverage.emoji &&
                    coverage.emoji(base);
        cl.kind = emoji ? Kind::Emoji : Kind::Text;
        out.push_back(std::move(cl));
    }
    return out;
}

} // namespace eng

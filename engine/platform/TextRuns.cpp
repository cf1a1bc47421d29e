#include "engine/platform/TextRuns.h"

#include "engine/platform/FontLibrary.h"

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
constexpr char32_t kZwj = 0x200D, kEmojiStyle = 0xFE0F, kTextStyle = 0xFE0E, kKeycap = 0x20E3;

} // namespace

std::u32string TextRuns::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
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
            out.push_back({" ", Kind::Space});
            ++i;
            continue;
        }
        size_t start = i++;
        bool emojiStyle = false, textStyle = false, joined = false, modified = false;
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
                joined = true;
                i += 2;
            } else {
                break;
            }
        }
        for (size_t k = start; k < i; ++k)
            Append(cl.utf8, cps[k]);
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

#include "engine/platform/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/TtfLibrary.h"

#include <algorithm>

namespace eng {

namespace {
#ifdef __EMSCRIPTEN__
// The page packs the same fonts, cut down to the characters the game uses.
constexpr const char* kSansRegular = "/fonts/NotoSans-Regular.ttf";
constexpr const char* kSansBold = "/fonts/NotoSans-Bold.ttf";
constexpr const char* kEmojiFont = "/fonts/NotoColorEmoji.ttf";
constexpr const char* kCjkRegular = "/fonts/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "/fonts/NotoSansCJK-Bold.ttc";
#else
constexpr const char* kSansRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr const char* kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
#endif
// Faces inside the collections: JP, KR, SC, TC, HK.
constexpr long kFaceJapanese = 0, kFaceKorean = 1, kFaceSimplifiedChinese = 2;
// Each size is its own FreeType face with its own glyph cache; UI scaling makes a handful of
// sizes, so a bound only guards against a runaway animation of the size.
constexpr size_t kMaxSansFaces = 48;
} // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : cjkFace_(kFaceSimplifiedChinese) {
    if (!TtfLibrary::Get())
        Log::Error("Cannot start the font renderer: ", TtfLibrary::Error());
    else if (TtfLibrary::Opened().Init() != 0)
        Log::Error("Cannot start the font renderer: ", TTF_GetError());
    else
        ready_ = true;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : sans_)
        if (font)
            TtfLibrary::Opened().CloseFont(font);
    CloseCjk();
    if (emoji_)
        TtfLibrary::Opened().CloseFont(emoji_);
    if (ready_)
        TtfLibrary::Opened().Quit();
}

TTF_Font* FontLibrary::Open(const std::string& path, int size, long face) {
    if (!ready_)
        return nullptr;
    // Every size of a font reads one mapping of its file: FreeType then reads glyphs from memory
    // instead of seeking and reading a file of its own for each size.
    auto [it, fresh] = files_.try_emplace(path);
    if (fresh)
        it->second = MappedFile(path);
    TTF_Font* font = nullptr;
    if (it->second) {
        SDL_RWops* rw = SDL_RWFromConstMem(it->second.data(), int(it->second.size()));
        font = rw ? TtfLibrary::Opened().OpenFontIndexRW(rw, 1, size, face) : nullptr;
    } else {
        TTF_SetError("cannot read the file");
    }
    if (!font && !failed_[path]) {
        failed_[path] = true;
        Log::Error("Cannot open font ", path, ": ", TTF_GetError());
    }
    return font;
}

TTF_Font* FontLibrary::Sans(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_pair(pixelSize, bold);
    auto it = sans_.find(key);
    if (it != sans_.end())
        return it->second;
    if (sans_.size() >= kMaxSansFaces) {
        for (auto& [k, font] : sans_)
            if (font)
                TtfLibrary::Opened().CloseFont(font);
        sans_.clear();
    }
    TTF_Font* font = Open(bold ? kSansBold : kSansRegular, pixelSize);
    if (font)
        TtfLibrary::Opened().SetFontHinting(font, TTF_HINTING_LIGHT);
    sans_[key] = font;
    return font;
}

TTF_Font* FontLibrary::Cjk(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = cjk_.find(key); it != cjk_.end())
        return it->second;
    if (cjk_.size() >= kMaxSansFaces)
        CloseCjk();
    TTF_Font* font = Open(bold ? kCjkBold : kCjkRegular, pixelSize, cjkFace_);
    if (font)
        TtfLibrary::Opened().SetFontHinting(font, TTF_HINTING_LIGHT);
    cjk_[key] = font;
    return font;
}

void FontLibrary::CloseCjk() {
    for (auto& [k, font] : cjk_)
        if (font)
            TtfLibrary::Opened().CloseFont(font);
    cjk_.clear();
}

void FontLibrary::SetHanLanguage(const std::string& code) {
    long face = code == "ja"   ? kFaceJapanese
                : code == "ko" ? kFaceKorean
                : code == "zh" ? kFaceSimplifiedChinese
                               : -1;
    if (face < 0 || face == cjkFace_)
        return;
    CloseCjk();
    cjkFace_ = face;
}

TTF_Font* FontLibrary::Emoji() {
    if (!emojiTried_) {
        emojiTried_ = true;
        emoji_ = Open(kEmojiFont, kEmojiSize);
    }
    return emoji_;
}

bool FontLibrary::TextHasGlyph(char32_t cp) {
    TTF_Font* font = Sans(32, false);
    if (font && TtfLibrary::Opened().GlyphIsProvided32(font, Uint32(cp)) != 0)
        return true;
    TTF_Font* cjk = Cjk(32, false);
    return cjk && TtfLibrary::Opened().GlyphIsProvided32(cjk, Uint32(cp)) != 0;
}

bool FontLibrary::EmojiHasGlyph(char32_t cp) {
    TTF_Font* font = Emoji();
    return font && TtfLibrary::Opened().GlyphIsProvided32(font, Uint32(cp)) != 0;
}

} // namespace eng

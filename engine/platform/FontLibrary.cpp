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
    for (Sized& f : sans_)
        if (f.font)
            TtfLibrary::Opened().CloseFont(f.font);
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

TTF_Font* FontLibrary::AtSize(Sized& f, const std::string& path, int pixelSize, long face) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    if (!f.tried) {
        f.tried = true;
        f.font = Open(path, pixelSize, face);
        f.size = pixelSize;
        if (f.font)
            TtfLibrary::Opened().SetFontHinting(f.font, TTF_HINTING_LIGHT);
        return f.font;
    }
    // One font per file, sized as asked: a font of its own per size made each size's first use
    // set up the shaper's tables and plans anew, a few tenths of a millisecond that a best-fit
    // search paid for every size it tried.
    if (f.font && f.size != pixelSize) {
        if (TtfLibrary::Opened().SetFontSize(f.font, pixelSize) != 0) {
            Log::Error("Cannot set font ", path, " to ", pixelSize, " pixels: ", TTF_GetError());
            return nullptr;
        }
        f.size = pixelSize;
    }
    return f.font;
}

TTF_Font* FontLibrary::Sans(int pixelSize, bool bold) {
    return AtSize(sans_[bold], bold ? kSansBold : kSansRegular, pixelSize, 0);
}

TTF_Font* FontLibrary::Cjk(int pixelSize, bool bold) {
    return AtSize(cjk_[bold], bold ? kCjkBold : kCjkRegular, pixelSize, cjkFace_);
}

void FontLibrary::CloseCjk() {
    for (Sized& f : cjk_) {
        if (f.font)
            TtfLibrary::Opened().CloseFont(f.font);
        f = {};
    }
}

void FontLibrary::SetHanLanguage(const std::string& code) {
    long face = code == "ja"   ? kFaceJapanese
                : code == "ko" ? kFaceKorean
                : code == "zh" ? kFaceSimplifiedChinese
                               : -1;
    // Unknown codes arrive as -1. Asking for the current style again returns early and keeps the
    // open fonts.
    if (face < 0 || face == cjkFace_)
        return;
    // The keys do not include the face, so without this Cjk would go on returning fonts in the old
    // style.
    CloseCjk();
    cjkFace_ = face;
}

TTF_Font* FontLibrary::Emoji() {
    if (!emojiTried_) {
        // Set before the attempt, so a missing emoji font is tried only once.
        emojiTried_ = true;
        emoji_ = Open(kEmojiFont, kEmojiSize);
    }
    return emoji_;
}

bool FontLibrary::TextHasGlyph(char32_t cp) {
    // Any size knows its glyphs: the fonts stay at the size they are at.
    TTF_Font* font = Sans(sans_[0].size > 0 ? sans_[0].size : 32, false);
    if (font && TtfLibrary::Opened().GlyphIsProvided32(font, Uint32(cp)) != 0)
        return true;
    TTF_Font* cjk = Cjk(cjk_[0].size > 0 ? cjk_[0].size : 32, false);
    return cjk && TtfLibrary::Opened().GlyphIsProvided32(cjk, Uint32(cp)) != 0;
}

bool FontLibrary::EmojiHasGlyph(char32_t cp) {
    TTF_Font* font = Emoji();
    return font && TtfLibrary::Opened().GlyphIsProvided32(font, Uint32(cp)) != 0;
}

} // namespace eng

#include "engine/platform/FontLibrary.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace eng {

namespace {
constexpr const char* kSansRegular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr const char* kSansBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// Each size is its own FreeType face with its own glyph cache; UI scaling makes a handful of
// sizes, so a bound only guards against a runaway animation of the size.
constexpr size_t kMaxSansFaces = 48;
} // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0)
        Log::Error("Cannot start the font renderer: ", TTF_GetError());
    else
        ready_ = true;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : sans_)
        if (font)
            TTF_CloseFont(font);
    if (emoji_)
        TTF_CloseFont(emoji_);
    if (ready_)
        TTF_Quit();
}

TTF_Font* FontLibrary::Open(const std::string& path, int size) {
    if (!ready_)
        return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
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
                TTF_CloseFont(font);
        sans_.clear();
    }
    TTF_Font* font = Open(bold ? kSansBold : kSansRegular, pixelSize);
    if (font)
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    sans_[key] = font;
    return font;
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
    return font && TTF_GlyphIsProvided32(font, Uint32(cp)) != 0;
}

bool FontLibrary::EmojiHasGlyph(char32_t cp) {
    TTF_Font* font = Emoji();
    return font && TTF_GlyphIsProvided32(font, Uint32(cp)) != 0;
}

} // namespace eng

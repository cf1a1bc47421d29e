#pragma once

#include "engine/platform/MappedFile.h"

#include <map>
#include <mutex>
#include <string>

struct _TTF_Font;

namespace eng {

/// The fonts text and emoji are drawn with: Noto Sans (regular and bold) at any pixel size, Noto Sans
/// CJK for the Han, kana and Hangul letters Noto Sans lacks, and Noto Color Emoji at its one bitmap
/// size. Opened on first use, so measuring works without a window. Callers hold `Lock()` while they
/// use a font pointer. Each file is one font, set to the size last asked for: a pointer serves at
/// its size until the next call for the same file at another size.
class FontLibrary {
public:
    static FontLibrary& Get();

    /// The size the emoji font is opened at; its bitmap strike is drawn at this nominal size and
    /// scaled by the caller.
    static constexpr int kEmojiSize = 109;

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }
    /// Null when the font file cannot be opened (logged once).
    _TTF_Font* Sans(int pixelSize, bool bold);
    _TTF_Font* Emoji();
    /// Noto Sans CJK in the regional style of the Han language last set (Simplified Chinese unless
    /// told otherwise): the same character is drawn differently in Japanese, Korean and Chinese.
    _TTF_Font* Cjk(int pixelSize, bool bold);
    /// "ja", "ko" or "zh" pick that style; other codes keep the current one.
    void SetHanLanguage(const std::string& code);

    /// True when Noto Sans or the CJK font draws `cp`.
    bool TextHasGlyph(char32_t cp);
    bool EmojiHasGlyph(char32_t cp);

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    ~FontLibrary();
    /// A font and the pixel size it is set to.
    struct Sized {
        _TTF_Font* font = nullptr;
        int size = 0;
        bool tried = false;
    };
    _TTF_Font* Open(const std::string& path, int size, long face = 0);
    _TTF_Font* AtSize(Sized& f, const std::string& path, int pixelSize, long face);
    void CloseCjk();

    std::mutex mutex_;
    bool ready_ = false;
    /// The font files, mapped once; the destructor closes every font before they are unmapped.
    std::map<std::string, MappedFile> files_;
    Sized sans_[2], cjk_[2]; ///< regular, bold
    long cjkFace_;
    _TTF_Font* emoji_ = nullptr;
    bool emojiTried_ = false;
    std::map<std::string, bool> failed_;
};

} // namespace eng

/*
 * Answers how large a PNG or an emoji sequence is, from the file's header or the font's own
 * measuring, and remembers each answer by path or glyph. Failed lookups are remembered too, as
 * empty values, so a file that appears later is noticed only after ClearCache. One mutex guards
 * both maps.
 */
#include "engine/platform/SpriteInfo.h"

#include "engine/platform/FontLibrary.h"
#include "engine/platform/TextRuns.h"
#include "engine/platform/TtfLibrary.h"

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

namespace eng {

namespace {
std::mutex gMutex;
std::map<std::string, std::optional<PixelSize>> gPng;
std::map<std::string, std::optional<PixelSize>> gEmoji;

// PNG stores numbers high byte first, whatever the machine's order: bytes 00 00 01 2C give 256 +
// 44 = 300.
uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace

std::optional<PixelSize> SpriteInfo::PngSize(const std::string& path) {
    {
        // Held for the lookup but not for the file reading below: two threads may both read a new
        // path, and the later one overwrites the entry.
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = gPng.find(path);
        if (it != gPng.end())
            return it->second;
    }
    std::optional<PixelSize> size;
    // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
    unsigned char head[24] = {};
    std::ifstream in(path, std::ios::binary);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.read(reinterpret_cast<char*>(head), sizeof head) && std::memcmp(head, kSignature, 8) == 0 &&
        std::memcmp(head + 12, "IHDR", 4) == 0) {
        uint32_t w = BigEndian(head + 16), h = BigEndian(head + 20);
        // The upper bound keeps both values well inside int for the casts.
        if (w > 0 && h > 0 && w < (1u << 24) && h < (1u << 24))
            size = PixelSize{int(w), int(h)};
    }
    std::lock_guard<std::mutex> lock(gMutex);
    gPng[path] = size;
    return size;
}

std::optional<PixelSize> SpriteInfo::EmojiSize(const std::string& glyph) {
    if (glyph.empty())
        return std::nullopt;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = gEmoji.find(glyph);
        if (it != gEmoji.end())
            return it->second;
    }
    std::optional<PixelSize> size;
    {
        // The font lock ends with this block, before gMutex is taken again, so the two are never
        // held together here.
        FontLibrary& lib = FontLibrary::Get();
        auto lock = lib.Lock();
        // Same choice of font as the texture: the emoji font when it knows the first code point.
        TTF_Font* font = lib.Emoji();
        if (!font || !TtfLibrary::Opened().GlyphIsProvided32(font, Uint32(TextRuns::Decode(glyph)[0])))
            font = lib.Sans(FontLibrary::kEmojiSize, false);
        int w = 0, h = 0;
        if (font && TtfLibrary::Opened().SizeUTF8(font, glyph.c_str(), &w, &h) == 0 && w > 0 && h > 0)
            size = PixelSize{w, h};
    }
    std::lock_guard<std::mutex> lock(gMutex);
    gEmoji[glyph] = size;
    return size;
}

void SpriteInfo::ClearCache() {
    std::lock_guard<std::mutex> lock(gMutex);
    gPng.clear();
    gEmoji.clear();
}

} // namespace eng

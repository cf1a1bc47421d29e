#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// The pixels of a picture, read without a window or a renderer, for work done on the CPU (cutting
/// pictures, stamping with their outline). Straight-alpha RGBA, 4 bytes per pixel, rows from the top.
class ImagePixels {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Valid() const {
        return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    }
    /// Alpha 0..255 of pixel (x, y), (0, 0) the top-left.
    uint8_t Alpha(int x, int y) const { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }

    /// Writes the pixels, alpha included, as a PNG file. False (logged) when it cannot.
    bool SavePng(const std::string& path) const;

    /// A PNG (or any picture SDL_image reads), read once and shared. Null when the file cannot be
    /// read (logged once per path).
    static std::shared_ptr<const ImagePixels> FromFile(const std::string& path);
    /// An emoji sequence at the emoji font's bitmap size: the same pixels RenderDevice::EmojiTexture
    /// draws, the same size SpriteInfo::EmojiSize gives. Null when the fonts cannot draw it.
    static std::shared_ptr<const ImagePixels> FromEmoji(const std::string& glyph);
    /// Forgets the pictures read so far (after files changed on disk).
    static void ClearCache();
};

} // namespace eng

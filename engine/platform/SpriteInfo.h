#pragma once

#include <optional>
#include <string>

namespace eng {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

/// Sizes of sprite pictures without drawing them, so layout and physics work headless.
class SpriteInfo {
public:
    /// Pixel size from a PNG file's header (read once, then cached); nothing when the file is
    /// missing or is not a PNG.
    static std::optional<PixelSize> PngSize(const std::string& path);
    /// Size of an emoji sequence at the emoji font's bitmap size, the size `RenderDevice` gives its
    /// texture. Nothing when the fonts cannot be opened or the text is empty.
    static std::optional<PixelSize> EmojiSize(const std::string& glyph);
    /// Forgets cached sizes (after a file changed on disk).
    static void ClearCache();
};

} // namespace eng

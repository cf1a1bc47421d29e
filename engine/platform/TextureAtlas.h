#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace eng {

/// Places small pictures side by side in one big texture, so draws of different pictures share a
/// texture and join one draw call. Only the places are kept here; the device holds the pixels.
/// Rows of pictures of similar height are opened top to bottom; a freed place is taken again by a
/// picture that fits it, and a row left empty takes pictures of any height up to its own.
class TextureAtlas {
public:
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
    };

    TextureAtlas(int width, int height);
    /// Room for a `width` x `height` picture; none when the atlas is full.
    std::optional<Place> Allocate(int width, int height);
    /// Gives back a place from Allocate.
    void Free(const Place& place);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Places handed out and not yet freed.
    int Used() const { return used_; }

private:
    struct Row {
        int y = 0, height = 0, live = 0;
        std::vector<std::pair<int, int>> free; ///< spans (x, width), sorted by x
    };
    /// Takes `width` from a free span of `row`; false when none is wide enough.
    static bool Take(Row& row, int width, int& x);

    int width_, height_;
    int top_ = 0; ///< first pixel row below the opened rows
    int used_ = 0;
    std::vector<Row> rows_;
};

} // namespace eng

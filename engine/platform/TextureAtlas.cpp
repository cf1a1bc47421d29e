#include "engine/platform/TextureAtlas.h"

#include <algorithm>

namespace eng {

namespace {
constexpr int kRowStep = 8; ///< row heights are multiples of this, so near heights share rows
}

TextureAtlas::TextureAtlas(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {}

bool TextureAtlas::Take(Row& row, int width, int& x) {
    for (auto it = row.free.begin(); it != row.free.end(); ++it) {
        if (it->second < width)
            continue;
        x = it->first;
        it->first += width;
        it->second -= width;
        if (it->second == 0)
            row.free.erase(it);
        ++row.live;
        return true;
    }
    return false;
}

std::optional<TextureAtlas::Place> TextureAtlas::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_)
        return std::nullopt;
    const int rounded = (height + kRowStep - 1) / kRowStep * kRowStep;
    auto place = [&](Row& row, int x) {
        ++used_;
        return Place{x, row.y, width, height};
    };
    // The lowest row that is not much taller than the picture, so short texts do not fill tall rows.
    Row* best = nullptr;
    for (Row& row : rows_)
        if (row.height >= height && row.height <= rounded + rounded / 2 &&
            (!best || row.height < best->height))
            if (std::any_of(row.free.begin(), row.free.end(), [&](auto& s) { return s.second >= width; }))
                best = &row;
    int x = 0;
    if (best && Take(*best, width, x))
        return place(*best, x);
    if (top_ + rounded <= height_) {
        rows_.push_back(Row{top_, rounded, 0, {{0, width_}}});
        top_ += rounded;
        Take(rows_.back(), width, x);
        return place(rows_.back(), x);
    }
    // Full to the bottom: any row tall enough.
    for (Row& row : rows_)
        if (row.height >= height && Take(row, width, x))
            return place(row, x);
    return std::nullopt;
}

void TextureAtlas::Free(const Place& p) {
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.y == p.y; });
    if (row == rows_.end() || p.width <= 0 || row->live <= 0)
        return;
    auto& spans = row->free;
    auto at = std::lower_bound(spans.begin(), spans.end(), std::pair<int, int>{p.x, 0});
    at = spans.insert(at, {p.x, p.width});
    if (auto next = at + 1; next != spans.end() && at->first + at->second == next->first) {
        at->second += next->second;
        spans.erase(next);
    }
    if (at != spans.begin()) {
        auto prev = at - 1;
        if (prev->first + prev->second == at->first) {
            prev->second += at->second;
            spans.erase(at);
        }
    }
    --row->live;
    --used_;
    // Empty rows at the bottom close, so their height can be opened again for any pictures.
    while (!rows_.empty() && rows_.back().live == 0) {
        top_ = rows_.back().y;
        rows_.pop_back();
    }
}

} // namespace eng

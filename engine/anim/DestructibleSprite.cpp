/*
 * Keeps an alpha mask over a sprite's local area and lets stamps wear it away. The mask is built
 * on first use by EnsureMask, from the sprite's pixels if they can be read and fully opaque
 * otherwise. StampAll walks the list that OnEnable fills and calls Stamp on the active sprites of
 * the chosen layers. Changes to the mask also update a running alpha sum, used for the remaining
 * fraction, and a version number that tells users of the cutout that their copy is out of date.
 */
#include "engine/anim/DestructibleSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpritePixels.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace eng {

ML_REGISTER_COMPONENT(DestructibleSprite);

namespace {

// The grid is capped so a template typo cannot ask for gigabytes.
constexpr int kMaxSide = 4096;

// Versions are unique across all masks, so a picture cached for one mask is never taken for another
// that happens to sit at the same address later.
uint64_t NextVersion() {
    // The first number handed out is 1, and the atomic increment keeps numbers distinct even
    // across threads.
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Holds Refs rather than plain pointers, so a destroyed sprite reads as null and StampAll can skip
// and later drop it.
std::vector<Ref<DestructibleSprite>>& Live() {
    static std::vector<Ref<DestructibleSprite>> list;
    return list;
}

} // namespace

void DestructibleSprite::Reflect(Fields<DestructibleSprite>& f) {
    f.Add("size", &DestructibleSprite::size);
    f.Add("pivot", &DestructibleSprite::pivot);
    f.Add("pixelsPerUnit", &DestructibleSprite::pixelsPerUnit);
}

void DestructibleSprite::Awake() {
    EnsureMask();
}

void DestructibleSprite::OnEnable() {
    // Disabling does not remove the entry, so without this flag a sprite switched off and on would
    // be listed twice and stamped twice per call.
    if (!listed_) {
        listed_ = true;
        Live().push_back(Ref<DestructibleSprite>(this));
    }
}

Rect DestructibleSprite::LocalRect() const {
    EnsureMask();
    return area_;
}

// Does nothing once a mask exists, so later changes to size, pivot or pixelsPerUnit take effect
// only after ResetMask or SetInitialAlpha.
void DestructibleSprite::EnsureMask() const {
    if (mask_.Valid())
        return;
    float ppu = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? pixelsPerUnit : 50;
    // 2.5 units at 50 pixels per unit give 125 pixels, and a tiny size still gives 1. At the cap
    // the area keeps its size, so the mask pixels just get larger.
    auto side = [ppu](float s) {
        float v = std::isfinite(s) ? std::fabs(s) * ppu : 1;
        return std::clamp(static_cast<int>(std::ceil(v)), 1, kMaxSide);
    };
    Vec2 s = size, p = pivot;
    // A size of zero on both axes means taking size and pivot from the renderer's bounds; without
    // usable bounds it becomes a 1 by 1 area.
    if (s.x == 0 && s.y == 0) {
        s = {1, 1};
        if (auto* r = gameObject ? gameObject->GetComponent<SpriteRenderer>() : nullptr) {
            // Where the renderer draws it: flips mirror the picture around the pivot.
            Rect b = r->LocalBounds();
            // Mirroring swaps the edges: bounds from -1 to 3 become -3 to 1.
            if (r->flipX)
                b.x = -(b.x + b.w);
            if (r->flipY)
                b.y = -(b.y + b.h);
            if (b.w > 0 && b.h > 0) {
                s = {b.w, b.h};
                // Turns the bounds' corner into a pivot fraction: x = -1 with width 4 gives 0.25,
                // and the area below starts at -0.25 * 4 = -1 again.
                p = {-b.x / b.w, -b.y / b.h};
            }
        }
    }
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || s.x <= 0 || s.y <= 0)
        s = {1, 1};
    area_ = {-p.x * s.x, -p.y * s.y, s.x, s.y};
    mask_.width = side(s.x);
    mask_.height = side(s.y);
    mask_.alpha.assign(static_cast<size_t>(mask_.width) * mask_.height, 255);
    initialSum_ = sum_ = static_cast<uint64_t>(mask_.alpha.size()) * 255;
    version_ = NextVersion();
    // Needs area_ and the mask's dimensions already set, because it samples at pixel centres. When
    // it returns false it has written nothing, so the opaque fill and its sum stand.
    if (TakeSpriteAlpha()) {
        sum_ = 0;
        for (uint8_t a : mask_.alpha)
            sum_ += a;
        initialSum_ = sum_;
    }
}

bool DestructibleSprite::TakeSpriteAlpha() const {
    auto* r = gameObject ? gameObject->GetComponent<SpriteRenderer>() : nullptr;
    if (!r || !r->sprite)
        return false;
    Rect b = r->LocalBounds();
    // Written as a negated comparison so that NaN is refused too.
    if (!(b.w > 0) || !(b.h > 0))
        return false;
    auto pixels = SpritePixels::Read(*r->sprite);
    if (!pixels || !pixels->Valid())
        return false;
    for (int y = 0; y < mask_.height; ++y)
        for (int x = 0; x < mask_.width; ++x) {
            // The renderer mirrors its picture around the pivot; the mask is in unflipped space.
            Vec2 p = PixelCenterLocal(x, y);
            Vec2 q{r->flipX ? -p.x : p.x, r->flipY ? -p.y : p.y};
            int sx = 0, sy = 0;
            bool on = SpritePixels::PixelAt(pixels->width, pixels->height, b, q, sx, sy);
            mask_.alpha[static_cast<size_t>(y) * mask_.width + x] = on ? pixels->Alpha(sx, sy) : 0;
        }
    return true;
}

// Passes a pointer to the mask's own bytes. ResetMask and SetInitialAlpha replace that buffer, so
// the result must not be kept across them.
SpriteCutout::Alpha DestructibleSprite::CutoutAlpha() const {
    EnsureMask();
    return {mask_.width, mask_.height, mask_.alpha.data(), area_, version_};
}

void DestructibleSprite::ResetMask() {
    mask_ = {};
    EnsureMask();
    version_ = NextVersion();
}

// Rebuilds the mask from the fields, then overwrites it with `alpha` stretched to the mask's size.
// The new sum becomes the baseline, so the remaining fraction starts at 1 again.
void DestructibleSprite::SetInitialAlpha(const AlphaBitmap& alpha) {
    mask_ = {};
    EnsureMask();
    if (!alpha.Valid()) {
        Log::Warning("destructible sprite on \"", gameObject ? gameObject->name : "",
                     "\": bad initial alpha");
        version_ = NextVersion();
        return;
    }
    sum_ = 0;
    for (int y = 0; y < mask_.height; ++y)
        for (int x = 0; x < mask_.width; ++x) {
            // Picks the nearest source column: with 4 source and 10 mask columns, x = 3 reads
            // column 1 and x = 9 reads column 3.
            int sx = std::min(alpha.width - 1, x * alpha.width / mask_.width);
            int sy = std::min(alpha.height - 1, y * alpha.height / mask_.height);
            uint8_t a = alpha.At(sx, sy);
            mask_.alpha[static_cast<size_t>(y) * mask_.width + x] = a;
            sum_ += a;
        }
    initialSum_ = sum_;
    version_ = NextVersion();
}

const AlphaBitmap& DestructibleSprite::Mask() const {
    EnsureMask();
    return mask_;
}

float DestructibleSprite::RemainingAlphaFraction() const {
    EnsureMask();
    // A mask that began fully transparent counts as intact, which also avoids dividing by zero.
    if (initialSum_ == 0)
        return 1;
    return static_cast<float>(static_cast<double>(sum_) / static_cast<double>(initialSum_));
}

// Row 0 is the top row while local y grows upwards: in a 2 by 2 area at (-1, -1) with 2 by 2
// pixels, pixel (0, 0) lies at (-0.5, 0.5). Reads area_ directly, so the mask must exist.
Vec2 DestructibleSprite::PixelCenterLocal(int x, int y) const {
    const Rect& r = area_;
    float cw = r.w / mask_.width, ch = r.h / mask_.height;
    return {r.x + (x + 0.5f) * cw, r.y + r.h - (y + 0.5f) * ch};
}

// Returns true only if some pixel changed. Negative sizes are allowed and mirror the shape; sizes
// near zero are refused because they are divisors below.
bool DestructibleSprite::Stamp(const StampShape& shape, Vec2 worldCenter, Vec2 worldSize, float degrees,
                               float hardness) {
    EnsureMask();
    if (!gameObject || !std::isfinite(hardness) || hardness <= 0 || !std::isfinite(worldCenter.x) ||
        !std::isfinite(worldCenter.y) || !std::isfinite(worldSize.x) || !std::isfinite(worldSize.y) ||
        !std::isfinite(degrees) || std::fabs(worldSize.x) < 1e-6f || std::fabs(worldSize.y) < 1e-6f)
        return false;
    hardness = std::min(hardness, 1.0f);
    Mat3 toWorld = gameObject->transform.WorldMatrix();
    Mat3 toLocal = toWorld.Inverse();
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);

    // Local bounds of the stamp's corners, so only the pixels it may reach are visited.
    float hx = std::fabs(worldSize.x) / 2, hy = std::fabs(worldSize.y) / 2;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 c : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}}) {
        Vec2 w = worldCenter + Vec2{c.x * cs - c.y * sn, c.x * sn + c.y * cs};
        Vec2 l = toLocal.Apply(w);
        minX = std::min(minX, l.x);
        maxX = std::max(maxX, l.x);
        minY = std::min(minY, l.y);
        maxY = std::max(maxY, l.y);
    }
    Rect area = LocalRect();
    float cw = area.w / mask_.width, ch = area.h / mask_.height;
    if (!(cw > 0) || !(ch > 0))
        return false;
    int x0 = std::max(0, static_cast<int>(std::floor((minX - area.x) / cw)));
    int x1 = std::min(mask_.width - 1, static_cast<int>(std::floor((maxX - area.x) / cw)));
    // Rows count downwards, so the stamp's highest point gives the first row. A stamp beside the
    // area leaves an empty range and ends below.
    int y0 = std::max(0, static_cast<int>(std::floor((area.y + area.h - maxY) / ch)));
    int y1 = std::min(mask_.height - 1, static_cast<int>(std::floor((area.y + area.h - minY) / ch)));
    if (x0 > x1 || y0 > y1)
        return false;

    bool changed = false;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            uint8_t& a = mask_.alpha[static_cast<size_t>(y) * mask_.width + x];
            if (a == 0)
                continue;
            Vec2 d = toWorld.Apply(PixelCenterLocal(x, y)) - worldCenter;
            // Rotates the offset back by the stamp's angle and divides by its size, so the stamp
            // spans -0.5 to 0.5 on each axis: one unit along a width of 4 is 0.25.
            Vec2 u{(d.x * cs + d.y * sn) / worldSize.x, (-d.x * sn + d.y * cs) / worldSize.y};
            float cover = shape.Coverage(u);
            if (cover <= 0)
                continue;
            float keep = 1 - hardness * cover;
            // Rounding down lets weak stamps still make progress: alpha 10 kept at 0.99 becomes 9,
            // where rounding to nearest would leave it at 10 forever.
            auto na = static_cast<uint8_t>(std::clamp(std::floor(a * keep), 0.0f, 255.0f));
            if (na != a) {
                sum_ -= a - na;
                a = na;
                changed = true;
            }
        }
    if (changed)
        version_ = NextVersion();
    return changed;
}

// Returns how many sprites actually lost alpha, not how many the stamp touched.
int DestructibleSprite::StampAll(const StampShape& shape, Vec2 worldCenter, Vec2 worldSize, float degrees,
                                 float hardness, int layerMask) {
    auto list = Live();
    int n = 0;
    for (auto& r : list) {
        DestructibleSprite* d = r.Get();
        if (!d || !d->IsActiveAndEnabled())
            continue;
        int layer = d->gameObject->layer;
        // -1 accepts every layer, even outside 0 to 31. Otherwise the range is checked before the
        // shift, which would be undefined for such layers; layer 3 tests bit value 8.
        if (layerMask != -1 &&
            (layer < 0 || layer > 31 || !(static_cast<unsigned>(layerMask) & (1u << layer))))
            continue;
        if (d->Stamp(shape, worldCenter, worldSize, degrees, hardness))
            ++n;
    }
    // Drops only destroyed sprites. Disabled ones must stay, since listed_ would keep OnEnable
    // from adding them again.
    std::erase_if(Live(), [](const Ref<DestructibleSprite>& r) { return !r; });
    return n;
}

} // namespace eng

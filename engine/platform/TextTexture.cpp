/*
 * Serves the kept picture when it matches exactly or differs only by an animating size, and
 * otherwise has the device make a new one. Frame and size are recorded before that choice, so a
 * second call with the same frame number counts as not consecutive.
 */
#include "engine/platform/TextTexture.h"

#include "engine/platform/RenderDevice.h"

#include <cmath>

namespace eng {

namespace {
/// The same style at another size: wrapping widths follow the size.
bool SameButSize(const TextStyle& a, const TextStyle& b) {
    // Wrap 200 at size 20 matches 220 at size 22: both ratios are 10.
    return a.color == b.color && a.bold == b.bold && a.align == b.align && a.lineSpacing == b.lineSpacing &&
           a.size > 0 && b.size > 0 &&
           std::fabs(a.wrapWidth / a.size - b.wrapWidth / b.size) <=
               1e-3f * std::max(1.0f, a.wrapWidth / a.size);
}
} // namespace

const Texture& TextTexture::Get(RenderDevice& device, const std::string& text, const TextStyle& style,
                                int frame) {
    bool kept = texture_.Valid() && device_ == &device && text_ == text;
    bool exact = kept && built_ == style;
    bool consecutive = frame == lastFrame_ + 1;
    // A new size starts at 0, so its ninth consecutive frame redraws.
    steady_ = consecutive && style.size == lastSize_ ? steady_ + 1 : 0;
    lastFrame_ = frame;
    lastSize_ = style.size;
    if (exact || (kept && consecutive && steady_ < kSettleFrames && SameButSize(built_, style)))
        return texture_;
    texture_ = device.MakeText(text, style);
    text_ = text;
    built_ = style;
    device_ = &device;
    return texture_;
}

} // namespace eng

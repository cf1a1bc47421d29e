#pragma once

#include "engine/platform/TextStyle.h"
#include "engine/platform/Texture.h"

#include <string>

namespace eng {

class RenderDevice;

/// The picture of a text, kept until its text or style changes. While only its size animates (a
/// pulsing button, a popping title, drawn on consecutive frames) the picture of the size it was
/// last drawn at is shown scaled, instead of drawing the text anew every frame; once the size has
/// held for kSettleFrames frames the text is drawn afresh at it, so a still text is exact. A draw
/// that does not follow the previous frame's (a headless screenshot) is always exact.
class TextTexture {
public:
    /// Frames a new size must hold before the text is drawn anew at it: whole-pixel sizes of a slow
    /// pulse repeat for a few frames.
    static constexpr int kSettleFrames = 8;

    /// The picture of `text` in `style` for the frame numbered `frame`. It was drawn at BuiltSize()
    /// pixels; draw it scaled by style.size / BuiltSize().
    const Texture& Get(RenderDevice& device, const std::string& text, const TextStyle& style, int frame);
    float BuiltSize() const { return built_.size; }

private:
    Texture texture_;
    std::string text_;
    TextStyle built_;
    const RenderDevice* device_ = nullptr;
    int lastFrame_ = -2;
    float lastSize_ = 0;
    int steady_ = 0; ///< consecutive frames drawn at lastSize_
};

} // namespace eng

#pragma once

#include "engine/platform/TextStyle.h"
#include "engine/platform/Texture.h"

#include <string>

namespace eng {

class RenderDevice;

/// The picture of a text, kept until its text or style changes. While only its size animates (a
/// new size on consecutive frames: a pulsing button, a popping title) the picture of the size it
/// was last drawn at is shown scaled, instead of drawing the text anew every frame; once the size
/// holds for a frame the text is drawn afresh at that size, so a still text is always exact.
class TextTexture {
public:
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
};

} // namespace eng

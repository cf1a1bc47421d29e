#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Renderer.h"
#include "engine/platform/TextStyle.h"
#include "engine/platform/TextTexture.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextAlignNames.h"

#include <string>

namespace eng {

/// Text placed in the world like a sprite: Noto Sans with emoji inside the string. Drawn from a
/// texture made at the size the text has on screen, so it stays sharp at any camera size.
class TextMesh : public Renderer, public Drawable {
public:
    std::string text;
    /// Font size in world units (before the transform's scale).
    float fontSize = 0.5f;
    Color color = Color::White();
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    /// Point of the text block on the object's position: (0, 0) bottom-left, (0.5, 0.5) centre.
    Vec2 pivot{0.5f, 0.5f};
    /// Lines break at spaces to stay within this world width; 0 keeps one line per paragraph.
    float wrapWidth = 0;
    float lineSpacing = 1;

    /// Size of the text block in world units before the transform's scale (measured, no drawing).
    Vec2 LocalSize() const;
    Rect LocalBounds() const;
    Rect WorldBounds() const override;

    void Draw(const RenderContext& context) override;
    static void Reflect(Fields<TextMesh>& f);

private:
    TextStyle StyleAt(float pixelSize) const;

    TextTexture texture_;
    bool warnedSize_ = false;
    // Measuring lays the text out, so the last answer is kept.
    mutable std::string measuredText_;
    mutable TextStyle measuredStyle_;
    mutable Vec2 measuredSize_;
    mutable std::string emojiCheckedText_;
    mutable bool hasEmoji_ = false;
    bool HasEmoji() const;
};

} // namespace eng

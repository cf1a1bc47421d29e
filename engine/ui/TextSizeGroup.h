#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {

class Text;

/// Texts that read as one row (buttons side by side, the lines of one panel) share one size:
/// the largest at which every shown one of them fits its own rectangle (each best-fit text is
/// asked at its own authored size), so no label is smaller than its neighbours. It follows text,
/// language, rectangle and visibility changes before each frame is drawn.
class TextSizeGroup : public Component {
public:
    /// The row; empty: every best-fit Text below this object (hidden ones included).
    std::vector<Ref<Text>> texts;

    /// The size the row shares now (0 before the first frame).
    float SharedSize() const { return shared_; }

    void LateUpdate() override;
    static void Reflect(Fields<TextSizeGroup>& f);

private:
    struct Member {
        Ref<Text> text;
        float authored = 0; ///< the text's own fontSize, the most it may get
        std::string seenText;
        Vec2 seenBox;
        bool seenShown = false;
    };
    void Collect();
    std::vector<Member> members_;
    bool collected_ = false;
    float shared_ = 0;
};

} // namespace eng

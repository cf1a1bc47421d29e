#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <vector>

namespace eng {
class Button;
class Image;
class Localize;
class Sprite;
} // namespace eng

/// One level button of the selection grid: its number and one of three states, won, current
/// (the frontier level) or locked, each with its own mark and background.
class PageItem : public eng::Component {
public:
    /// Parameter "LEVEL_INDEX".
    eng::Ref<eng::Localize> levelParams;
    eng::Ref<eng::Image> doneImg;
    eng::Ref<eng::Image> currentImg;
    eng::Ref<eng::Image> lockImg;
    eng::Ref<eng::Button> playBtn;
    eng::Ref<eng::Image> backgound;
    /// By state: 0 won, 1 current, 2 locked.
    std::vector<std::shared_ptr<eng::Sprite>> backgounds;
    /// Tints by state, in the same order; the background keeps its colour when absent.
    std::vector<eng::Color> backgoundColors;
    int32_t level = 0;

    /// Shows `lv` in its state against the record's currentLevel; names the object
    /// "PageItem <lv>".
    void SetData(int lv);
    /// Won or current: play it; locked: the keep-playing notice; past the last level: the notice
    /// that more levels come later.
    void OnTap();

    void Awake() override;
    static void Reflect(eng::Fields<PageItem>& f);
};

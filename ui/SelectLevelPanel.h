#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

#include <memory>
#include <vector>

namespace eng {
class Button;
class GameObject;
class Localize;
class ScrollRectPaged;
class Template;
} // namespace eng
class SelectLevelPage;

/// Every level as a button, LEVEL_ON_PAGE to a page, in a paged horizontal view that opens on the
/// page of the current level. Won and current levels can be played; locked ones show a notice.
class SelectLevelPanel : public PanelBase {
public:
    eng::Ref<eng::ScrollRectPaged> scrollRect;
    /// Parent of the pages inside the scroll view.
    eng::Ref<eng::GameObject> container;
    std::shared_ptr<eng::Template> pagePrefab;
    /// Parameter "PAGE_INDEX" (pages count from 1 on screen).
    eng::Ref<eng::Localize> pageParams;
    /// Parameter "LEVEL_INDEX".
    eng::Ref<eng::Localize> currentLevelParams;
    /// The line's own term (with "LEVEL_INDEX"), kept while "Select_AllWon" stands in for it.
    std::string playCurrentTerm_;
    eng::Ref<eng::Button> homeBtn;
    eng::Ref<eng::Button> nextBtn;
    eng::Ref<eng::Button> preBtn;
    eng::Ref<eng::Button> playCurrentBtn;
    std::vector<SelectLevelPage*> pages;

    void ShowPanel(bool show, const ParamDatas& paramDatas) override;
    void UpdatePageText(int page);
    /// The current level, or the notice that more levels come once every level is won.
    void PlayCurrent();

    void Awake() override;
    static void Reflect(eng::Fields<SelectLevelPanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;
};

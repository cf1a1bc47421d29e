/*
 * Builds the pages of levels once in Awake and refreshes them in InitData, which moves the scroll
 * view to the page of the current level, updates the two text lines and hands each page its index.
 * Page indexes count from 0 throughout and are turned into 1-based numbers only for display.
 * PlayCurrent swaps the loaded level for the current one before it opens the game panel.
 * StaticData::userData.currentLevel drives all of this and may exceed TOTAL_LEVEL once everything
 * is won.
 */
#include "ui/SelectLevelPanel.h"

#include "core/Constant.h"
#include "core/LevelManager.h"
#include "core/StaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRectPaged.h"
#include "ui/PanelManager.h"
#include "ui/SelectLevelPage.h"

ML_REGISTER_COMPONENT(SelectLevelPanel, PanelBase);

void SelectLevelPanel::Reflect(eng::Fields<SelectLevelPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("scrollRect", &SelectLevelPanel::scrollRect);
    f.Add("container", &SelectLevelPanel::container);
    f.Add("pagePrefab", &SelectLevelPanel::pagePrefab);
    f.Add("pageParams", &SelectLevelPanel::pageParams);
    f.Add("currentLevelParams", &SelectLevelPanel::currentLevelParams);
    f.Add("homeBtn", &SelectLevelPanel::homeBtn);
    f.Add("nextBtn", &SelectLevelPanel::nextBtn);
    f.Add("preBtn", &SelectLevelPanel::preBtn);
    f.Add("playCurrentBtn", &SelectLevelPanel::playCurrentBtn);
}

void SelectLevelPanel::Awake() {
    PanelBase::Awake();
    if (eng::ScrollRectPaged* s = scrollRect.Get())
        s->onPageChanged.AddListener([this](int page) { UpdatePageText(page); });
    if (eng::Button* b = homeBtn.Get())
        b->onClick.AddListener([this] { OnBack(); });
    if (eng::Button* b = nextBtn.Get())
        b->onClick.AddListener([this] {
            if (eng::ScrollRectPaged* s = scrollRect.Get())
                s->NextPage();
        });
    if (eng::Button* b = preBtn.Get())
        b->onClick.AddListener([this] {
            if (eng::ScrollRectPaged* s = scrollRect.Get())
                s->PreviousPage();
        });
    if (eng::Button* b = playCurrentBtn.Get())
        b->onClick.AddListener([this] { PlayCurrent(); });

    eng::GameObject* parent = container.Get();
    // Checked after the buttons are bound, so home still works when the pages cannot be built.
    if (!pagePrefab || !parent) {
        eng::Log::Error("SelectLevelPanel: no page template or container");
        return;
    }
    // The extra page also covers the position after the last level. With 120 levels and 12 to a
    // page this gives 11 pages, so a current level of 121, which InitData maps to index 10, still
    // has a page to open on.
    int count = Constant::TOTAL_LEVEL / Constant::LEVEL_ON_PAGE + 1;
    for (int p = 0; p < count; ++p) {
        eng::GameObject* obj = pagePrefab->Instantiate(parent);
        SelectLevelPage* page = obj ? obj->GetComponent<SelectLevelPage>() : nullptr;
        if (!page) {
            eng::Log::Error("SelectLevelPanel: ", pagePrefab->File(), " has no SelectLevelPage");
            if (obj)
                eng::Destroy(obj);
            // Pages made before the failure stay in the list, and InitData fills just those.
            return;
        }
        obj->name = "Page " + std::to_string(p + 1);
        pages.push_back(page);
    }
}

void SelectLevelPanel::InitData(const ParamDatas&) {
    int current = StaticData::userData.currentLevel;
    // Levels count from 1, hence the subtraction: at 12 to a page, level 12 is on page 0 and level
    // 13 on page 1.
    int start = (current - 1) / Constant::LEVEL_ON_PAGE;
    if (eng::ScrollRectPaged* s = scrollRect.Get())
        s->SetStartPage(start);
    // Set directly, so the number is right even if moving to the start page raises no page change.
    UpdatePageText(start);
    if (eng::Localize* t = currentLevelParams.Get()) {
        // Once every level is won there is no level to name: the button says so instead.
        if (playCurrentTerm_.empty())
            playCurrentTerm_ = t->term;
        bool allWon = current > Constant::TOTAL_LEVEL;
        // The line's own term was saved above before the first replacement; saving it any later
        // could keep "Select_AllWon" as the term to go back to.
        t->SetTerm(allWon ? "Select_AllWon" : playCurrentTerm_);
        if (!allWon)
            t->SetParameter("LEVEL_INDEX", current);
    }
    // Done on each initialisation and not in Awake, since the player's progress can change between
    // openings while the page objects are kept.
    for (size_t p = 0; p < pages.size(); ++p)
        pages[p]->SetData(static_cast<int>(p));
}

void SelectLevelPanel::UpdatePageText(int page) {
    if (eng::Localize* t = pageParams.Get())
        t->SetParameter("PAGE_INDEX", page + 1);
}

void SelectLevelPanel::PlayCurrent() {
    PanelManager* pm = PanelManager::Instance();
    if (!pm)
        return;
    int current = StaticData::userData.currentLevel;
    // With every level won there is nothing to create, so this must come before the level swap;
    // the level already loaded is left alone.
    if (current > Constant::TOTAL_LEVEL) {
        pm->ActivePanel(PanelType::CommingSoonPanel,
                        {{"message_type", 1}, {"force_close", false}, {"close_on_home", false}});
        return;
    }
    LevelManager* lm = LevelManager::GetInstance();
    // The old level is removed before the new one is made, and playLevel is set before the game
    // panel opens, so code that reads it during the opening sees the new number.
    lm->DestroyLevel();
    lm->CreateLevel(current);
    StaticData::playLevel = current;
    pm->ActivePanel(PanelType::GamePanel, {{"force_close", true}});
}

void SelectLevelPanel::ShowPanel(bool show, const ParamDatas& paramDatas) {
    PanelBase::ShowPanel(show, paramDatas);
    // Hiding also deactivates the object right after the base class has done its part.
    if (!show)
        gameObject->SetActive(false);
}

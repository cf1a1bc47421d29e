/*
 * SetData paints the cell for its level, and OnTap later decides what a press does. Both compare
 * the level with the player's currentLevel, but OnTap reads it afresh, so the answer to a press
 * follows the record at that moment and not the marks drawn earlier.
 */
#include "ui/PageItem.h"

#include "core/Constant.h"
#include "core/LevelManager.h"
#include "core/StaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/PanelManager.h"

#include <string>

ML_REGISTER_COMPONENT(PageItem);

void PageItem::Reflect(eng::Fields<PageItem>& f) {
    f.Add("levelParams", &PageItem::levelParams);
    f.Add("doneImg", &PageItem::doneImg);
    f.Add("currentImg", &PageItem::currentImg);
    f.Add("lockImg", &PageItem::lockImg);
    f.Add("playBtn", &PageItem::playBtn);
    f.Add("backgound", &PageItem::backgound);
    f.Add("backgounds", &PageItem::backgounds);
    f.Add("backgoundColors", &PageItem::backgoundColors);
}

void PageItem::Awake() {
    if (eng::Button* b = playBtn.Get())
        b->onClick.AddListener([this] { OnTap(); });
}

void PageItem::SetData(int lv) {
    level = lv;
    gameObject->name = "PageItem " + std::to_string(lv);
    if (eng::Localize* t = levelParams.Get())
        t->SetParameter("LEVEL_INDEX", lv);
    int c = StaticData::userData.currentLevel;
    // With currentLevel 5, level 4 gives 0, level 5 gives 1 and level 6 gives 2.
    int state = lv < c ? 0 : lv == c ? 1 : 2;
    // The order must match the state numbers, since the index picks the one mark left active.
    const eng::Ref<eng::Image>* marks[] = {&doneImg, &currentImg, &lockImg};
    for (int i = 0; i < 3; ++i)
        if (eng::Image* m = marks[i]->Get())
            m->gameObject->SetActive(i == state);
    if (eng::Image* bg = backgound.Get()) {
        if (state < static_cast<int>(backgounds.size()))
            bg->sprite = backgounds[state];
        if (state < static_cast<int>(backgoundColors.size()))
            bg->color = backgoundColors[state];
    }
}

void PageItem::OnTap() {
    PanelManager* pm = PanelManager::Instance();
    if (!pm)
        return;
    // Tested before the level total, so a locked level beyond the total still gets message 2;
    // message 1 needs currentLevel to have passed the total.
    if (level > StaticData::userData.currentLevel) {
        pm->ActivePanel(PanelType::CommingSoonPanel,
                        {{"message_type", 2}, {"force_close", false}, {"close_on_home", false}});
    } else if (level <= Constant::TOTAL_LEVEL) {
        LevelManager* lm = LevelManager::GetInstance();
        // The old level goes before the new one is built, and the game panel opens last, when
        // playLevel is already set.
        lm->DestroyLevel();
        lm->CreateLevel(level);
        StaticData::playLevel = level;
        pm->ActivePanel(PanelType::GamePanel, {{"force_close", true}});
    } else {
        pm->ActivePanel(PanelType::CommingSoonPanel,
                        {{"message_type", 1}, {"force_close", false}, {"close_on_home", false}});
    }
}

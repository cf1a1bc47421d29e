/*
 * Connects the buttons over a running level to the level, the player record and the other panels.
 * Replay, hint and skip first check for the Playing state, so a tap after the level has ended
 * changes nothing. InitData refreshes the title, hint button and balance from StaticData, where
 * StartLevel puts the level number before it opens the panel. Awake also registers a screen cover,
 * which OnDestroy removes.
 */
#include "ui/GamePanel.h"

#include "core/LevelManager.h"
#include "core/LevelMapBase.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/AdsManager.h"
#include "services/GameAudioMgr.h"
#include "ui/PanelManager.h"

#include <string>

ML_REGISTER_COMPONENT(GamePanel, PanelBase);

namespace {
// With forceClose true the current panel is hidden; with false the new one opens over it.
void Open(PanelType type, bool forceClose) {
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(type, {{"force_close", forceClose}});
}

// Null both when there is no level and when its state is not Playing, so callers need a single
// check.
LevelMapBase* PlayingLevel() {
    LevelMapBase* level = LevelManager::GetInstance()->GetPlayLevel();
    return level && level->gameState == GameState::Playing ? level : nullptr;
}
} // namespace

void GamePanel::Reflect(eng::Fields<GamePanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("levelParams", &GamePanel::levelParams);
    f.Add("hintCountText", &GamePanel::hintCountText);
    f.Add("replay", &GamePanel::replay);
    f.Add("pause", &GamePanel::pause);
    f.Add("hintBtn", &GamePanel::hintBtn);
    f.Add("skipBtn", &GamePanel::skipBtn);
}

void GamePanel::Awake() {
    PanelBase::Awake();
    eng::Ref<GamePanel> self(this);
    // The screen keeps this function beyond Awake, hence the Ref. An empty cover is returned while
    // the bar is missing or hidden, so it then takes nothing from the play area.
    cover_ = eng::Screen::AddCover([self]() -> eng::ScreenCover {
        GamePanel* panel = self.Get();
        eng::GameObject* bar = panel ? panel->gameObject->FindChild("TopBar") : nullptr;
        if (!bar || !panel->IsShown() || !bar->ActiveInHierarchy())
            return {};
        auto layout = eng::RectTransform::Resolve(bar);
        if (!layout)
            return {};
        // The distance from the bar's lower edge to the top of the screen: with a height of 1920
        // and y at 1760 it is 160.
        return {float(eng::Screen::Height()) - layout->ScreenBounds().y, 0};
    });
    if (eng::Button* b = replay.Get())
        b->onClick.AddListener([this] { OnReplay(); });
    if (eng::Button* b = pause.Get())
        b->onClick.AddListener([this] { onPause(); });
    if (eng::Button* b = skipBtn.Get())
        b->onClick.AddListener([this] { OnSkipLevel(); });
    if (eng::Button* b = hintBtn.Get())
        b->onClick.AddListener([this] { OnShowHint(); });
}

void GamePanel::OnDestroy() {
    eng::Screen::RemoveCover(cover_);
    cover_ = 0;
}

void GamePanel::InitData(const ParamDatas&) {
    if (eng::Localize* title = levelParams.Get())
        title->SetParameter("LEVEL_INDEX", StaticData::playLevel);
    // Set both ways each time: level 1 hides the button, and level 2 brings it back.
    if (eng::Button* b = hintBtn.Get())
        b->gameObject->SetActive(StaticData::playLevel != 1);
    if (eng::Text* t = hintCountText.Get())
        t->text = std::to_string(StaticData::userData.hintCount);
}

void GamePanel::ShowPanel(bool show, const ParamDatas& paramDatas) {
    PanelBase::ShowPanel(show, paramDatas);
    gameObject->SetActive(show);
    if (show)
        if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
            audio->PlaySound(AudioType::Game);
}

void GamePanel::OnReplay() {
    LevelManager* lm = LevelManager::GetInstance();
    if (lm->GetLevelPlayState() != GameState::Playing)
        return;
    // The old level goes before the new one is built. playLevel is unchanged, so the same level
    // comes back.
    lm->DestroyLevel();
    lm->CreateLevel(StaticData::playLevel);
    Open(PanelType::GamePanel, true);
}

void GamePanel::onPause() {
    Open(PanelType::PausePanel, false);
}

void GamePanel::RevealHint(LevelMapBase* level) {
    if (eng::GameObject* obj = level->hintData.hintObj.Get())
        obj->SetActive(true);
    else
        Open(PanelType::HintPanel, true);
}

void GamePanel::OnShowHint() {
    LevelMapBase* level = PlayingLevel();
    if (!level)
        return;
    // Checked before the balance, so a hint already paid for in this play opens again even when
    // the balance is 0.
    if (level->UsedHint()) {
        RevealHint(level);
        return;
    }
    UserData& record = StaticData::userData;
    if (record.hintCount <= 0) {
        Open(PanelType::OverHintPanel, false);
        return;
    }
    level->SetUsedHint(true);
    // record refers to the shared UserData, so a balance of 3 becomes 2 there, and the save and
    // the text below both use the new number.
    record.AddHints(-1);
    UserData::SaveUserData(record);
    if (eng::Text* t = hintCountText.Get())
        t->text = std::to_string(record.hintCount);
    RevealHint(level);
}

void GamePanel::OnSkipLevel() {
    LevelMapBase* level = PlayingLevel();
    if (!level)
        return;
    // The level may be replaced or finished while the advert runs, so the callback holds a Ref and
    // checks the state again before completing the level.
    eng::Ref<LevelMapBase> target(level);
    AdsManager::ShowRewardVideo([target] {
        LevelMapBase* l = target.Get();
        if (l && l->gameState == GameState::Playing)
            l->LevelComplete(true, AudioType::Win);
    });
}

void GamePanel::OnBack() {
    onPause();
}

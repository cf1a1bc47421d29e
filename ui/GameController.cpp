/*
 * Starts levels and exposes the running game to automation. Start registers facts as functions
 * that read shared state, and an action that checks its argument and then goes through StartLevel,
 * the same path the home screen's play button takes. The functions capture nothing and look up the
 * managers when called, so none keeps a pointer to a panel or level.
 */
#include "ui/GameController.h"

#include "core/Constant.h"
#include "core/GameState.h"
#include "core/LevelManager.h"
#include "core/StaticData.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Preferences.h"
#include "services/FirebaseManager.h"
#include "ui/PanelBase.h"
#include "ui/PanelManager.h"

ML_REGISTER_COMPONENT(GameController);

void GameController::StartLevel(int level) {
    // Set before the panel opens, because GamePanel::InitData puts playLevel in the title.
    StaticData::playLevel = level;
    LevelManager* lm = LevelManager::GetInstance();
    lm->DestroyLevel();
    lm->CreateLevel(level);
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(PanelType::GamePanel, {{"force_close", true}});
}

void GameController::Start() {
    FirebaseManager::FirebaseTrackHomeScreen();

    using Json = eng::Automation::Json;
    eng::Automation::SetFact("panel", [] {
        // "none" stands both for a missing manager and for no active panel.
        PanelManager* pm = PanelManager::Instance();
        PanelBase* p = pm ? pm->currentPanelActive.Get() : nullptr;
        return Json(p ? PanelTypeName(p->panelType) : "none");
    });
    eng::Automation::SetFact("home", [] {
        PanelManager* pm = PanelManager::Instance();
        eng::GameObject* home = pm ? pm->homeObj.Get() : nullptr;
        return Json(home && home->ActiveInHierarchy());
    });
    eng::Automation::SetFact(
        "gameState", [] { return Json(GameStateName(LevelManager::GetInstance()->GetLevelPlayState())); });
    eng::Automation::SetFact("playLevel", [] { return Json(StaticData::playLevel); });
    eng::Automation::SetFact("record", [] { return StaticData::userData.ToJson(); });
    eng::Automation::SetFact("prefs", [] { return eng::Preferences::ToJson(); });
    eng::Automation::SetAction("startLevel", [](const Json& arg) {
        // Refusals come before anything changes: a non-integer argument, 0 or TOTAL_LEVEL + 1
        // returns false with the current level untouched.
        if (!PanelManager::Instance() || !arg.is_number_integer())
            return false;
        int level = arg.get<int>();
        if (level < 1 || level > Constant::TOTAL_LEVEL)
            return false;
        // The play button hides the home screen by its animation; a level started from outside
        // must not leave the menu over it.
        if (eng::GameObject* home = PanelManager::Instance()->homeObj.Get())
            home->SetActive(false);
        StartLevel(level);
        return true;
    });
}

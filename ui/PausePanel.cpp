/*
 * Stops game time while the panel is up and offers the ways out of it: resume, replay, or leaving
 * the level for another panel. Time is switched in ShowPanel, so an exit has to hide the panel
 * through that method, directly or by a "force_close" activation; otherwise the time scale would
 * stay 0. InitData refreshes the setting switches at each showing.
 */
#include "ui/PausePanel.h"

#include "core/LevelManager.h"
#include "core/StaticData.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "ui/GameController.h"
#include "ui/PanelManager.h"
#include "ui/SettingSwitches.h"

ML_REGISTER_COMPONENT(PausePanel, PanelBase);

void PausePanel::Reflect(eng::Fields<PausePanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("musicOnOff", &PausePanel::musicOnOff);
    f.Add("soundOnOff", &PausePanel::soundOnOff);
    f.Add("vibrationOnOff", &PausePanel::vibrationOnOff);
    f.Add("languageBtn", &PausePanel::languageBtn);
    f.Add("levelBtn", &PausePanel::levelBtn);
    f.Add("shopBtn", &PausePanel::shopBtn);
    f.Add("replayBtn", &PausePanel::replayBtn);
    f.Add("resumeBtn", &PausePanel::resumeBtn);
}

void PausePanel::Awake() {
    PanelBase::Awake();
    auto bind = [](const eng::Ref<eng::Button>& b, std::function<void()> fn) {
        if (eng::Button* btn = b.Get())
            btn->onClick.AddListener(std::move(fn));
    };
    bind(levelBtn, [this] { OnLevelClick(); });
    bind(musicOnOff.btn, [this] { OnOffMusic(); });
    bind(soundOnOff.btn, [this] { OnOffSound(); });
    bind(vibrationOnOff.btn, [this] { OnOffVibration(); });
    bind(replayBtn, [this] { OnReplay(); });
    bind(languageBtn, [this] { OnLanguage(); });
    bind(resumeBtn, [this] { OnResume(); });
    bind(shopBtn, [this] { OnShopClick(); });
}

void PausePanel::InitData(const ParamDatas&) {
    SettingSwitches::Refresh(musicOnOff, soundOnOff, vibrationOnOff);
}

void PausePanel::ShowPanel(bool show, const ParamDatas& paramDatas) {
    PanelBase::ShowPanel(show, paramDatas);
    eng::Time::timeScale = show ? 0.0f : 1.0f;
}

void PausePanel::OnResume() {
    // Hiding first hands the current role back to a game panel that is still shown, so the
    // activation below refreshes it without layering it over this panel.
    ShowPanel(false, {});
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(PanelType::GamePanel, {{"force_close", false}});
}

void PausePanel::OnReplay() {
    ShowPanel(false, {});
    GameController::StartLevel(StaticData::playLevel);
}

void PausePanel::LeaveFor(PanelType type) {
    PanelManager* pm = PanelManager::Instance();
    if (!pm)
        return;
    // Two steps are needed: the first hides this panel and makes the game panel current, so that
    // the second hides the game panel. Going straight to the target would leave the game panel
    // shown beneath it.
    pm->ActivePanel(PanelType::GamePanel, {{"force_close", true}});
    LevelManager::GetInstance()->DestroyLevel();
    pm->ActivePanel(type, {{"force_close", true}});
}

void PausePanel::OnLevelClick() {
    LeaveFor(PanelType::SelectLevelPanel);
}

void PausePanel::OnShopClick() {
    // Tested before LeaveFor, which destroys the level.
    if (!eng::Application::IsNetworkReachable()) {
        if (PanelManager* pm = PanelManager::Instance())
            pm->ShowToast("Internet_offlinenotification");
        return;
    }
    LeaveFor(PanelType::ShopPanel);
}

void PausePanel::OnLanguage() {
    // Opened without "force_close", so this panel is not hidden and the time scale stays 0.
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(PanelType::LanguagePanel, {{"force_close", false}});
}

void PausePanel::OnOffMusic() {
    SettingSwitches::OnOffMusic(musicOnOff);
}

void PausePanel::OnOffSound() {
    SettingSwitches::OnOffSound(soundOnOff);
}

void PausePanel::OnOffVibration() {
    SettingSwitches::OnOffVibration(vibrationOnOff);
}

void PausePanel::OnBack() {
    // The base version would go to the home screen instead.
    OnResume();
}

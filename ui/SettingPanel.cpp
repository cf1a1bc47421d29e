/*
 * Wires the settings buttons to their actions in Awake and brings the displayed values up to date
 * in InitData. The three switches are passed on to SettingSwitches, which owns the logic and works
 * on the shared user record, so this panel keeps no copy of their state. The links go straight to
 * StorePage or ExternalLink, and the language button opens its own panel through PanelManager.
 */
#include "ui/SettingPanel.h"

#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Button.h"
#include "ui/ExternalLink.h"
#include "ui/PanelManager.h"
#include "ui/SettingSwitches.h"
#include "ui/StorePage.h"

ML_REGISTER_COMPONENT(SettingPanel, PanelBase);

void SettingPanel::Reflect(eng::Fields<SettingPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("homeBtn", &SettingPanel::homeBtn);
    f.Add("musicOnOff", &SettingPanel::musicOnOff);
    f.Add("soundOnOff", &SettingPanel::soundOnOff);
    f.Add("vibrationOnOff", &SettingPanel::vibrationOnOff);
    f.Add("languageBtn", &SettingPanel::languageBtn);
    f.Add("rateBtn", &SettingPanel::rateBtn);
    f.Add("feedbackBtn", &SettingPanel::feedbackBtn);
    f.Add("fanpageBtn", &SettingPanel::fanpageBtn);
    f.Add("versionParams", &SettingPanel::versionParams);
}

void SettingPanel::Awake() {
    PanelBase::Awake();
    // Skips a button whose reference is empty, so a layout may leave out any of them without
    // affecting the rest.
    auto bind = [](const eng::Ref<eng::Button>& b, std::function<void()> fn) {
        if (eng::Button* btn = b.Get())
            btn->onClick.AddListener(std::move(fn));
    };
    bind(homeBtn, [this] { OnBack(); });
    bind(musicOnOff.btn, [this] { OnOffMusic(); });
    bind(soundOnOff.btn, [this] { OnOffSound(); });
    bind(vibrationOnOff.btn, [this] { OnOffVibration(); });
    bind(rateBtn, [] { StorePage::Open(); });
    // The link handlers capture nothing from the panel; the address is looked up by its setting
    // name when pressed.
    bind(feedbackBtn, [] { ExternalLink::OpenSettings({"feedbackUrl"}); });
    bind(fanpageBtn, [] { ExternalLink::OpenSettings({"fanPageUrl"}); });
    bind(languageBtn, [this] { OnLanguage(); });
}

void SettingPanel::InitData(const ParamDatas&) {
    // The same switches can be flipped from the pause panel, so they are read from the record
    // again here and not just once in Awake.
    SettingSwitches::Refresh(musicOnOff, soundOnOff, vibrationOnOff);
    if (eng::Localize* v = versionParams.Get())
        v->SetParameter("VERSION", eng::Application::Version());
}

void SettingPanel::OnLanguage() {
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(PanelType::LanguagePanel, {{"force_close", false}});
}

void SettingPanel::OnOffMusic() {
    SettingSwitches::OnOffMusic(musicOnOff);
}

void SettingPanel::OnOffSound() {
    SettingSwitches::OnOffSound(soundOnOff);
}

void SettingPanel::OnOffVibration() {
    SettingSwitches::OnOffVibration(vibrationOnOff);
}

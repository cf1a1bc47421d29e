#pragma once

#include "engine/core/Ref.h"
#include "ui/OnOffButton.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
class Localize;
} // namespace eng

/// Opened from the home screen: the three switches, the language, rating on the store page and
/// the app's version.
class SettingPanel : public PanelBase {
public:
    eng::Ref<eng::Button> homeBtn;
    OnOffButton musicOnOff;
    OnOffButton soundOnOff;
    OnOffButton vibrationOnOff;
    eng::Ref<eng::Button> languageBtn;
    eng::Ref<eng::Button> rateBtn;
    /// Open the settings "feedbackUrl" (a mail or web address) and "fanPageUrl".
    eng::Ref<eng::Button> feedbackBtn;
    eng::Ref<eng::Button> fanpageBtn;
    /// Parameter "VERSION".
    eng::Ref<eng::Localize> versionParams;

    void OnLanguage();
    void OnOffMusic();
    void OnOffSound();
    void OnOffVibration();

    void Awake() override;
    static void Reflect(eng::Fields<SettingPanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;
};

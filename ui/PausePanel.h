#pragma once

#include "engine/core/Ref.h"
#include "ui/OnOffButton.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
}

/// Opened over the game panel; game time stands still (time scale 0) exactly while it is shown.
class PausePanel : public PanelBase {
public:
    OnOffButton musicOnOff;
    OnOffButton soundOnOff;
    OnOffButton vibrationOnOff;
    eng::Ref<eng::Button> languageBtn;
    eng::Ref<eng::Button> levelBtn;
    eng::Ref<eng::Button> shopBtn;
    eng::Ref<eng::Button> replayBtn;
    eng::Ref<eng::Button> resumeBtn;

    void ShowPanel(bool show, const ParamDatas& paramDatas) override;
    void OnResume();
    void OnReplay();
    /// Gives up the level for the level selection.
    void OnLevelClick();
    /// Gives up the level for the shop; offline only the toast shows and the game stays paused.
    void OnShopClick();
    /// The language panel over this one.
    void OnLanguage();
    void OnOffMusic();
    void OnOffSound();
    void OnOffVibration();
    /// Back resumes.
    void OnBack() override;

    void Awake() override;
    static void Reflect(eng::Fields<PausePanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;

private:
    void LeaveFor(PanelType type);
};

#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
class Image;
class Localize;
} // namespace eng

/// The hint of the play level: its sentence and picture, either of which may be absent.
class HintPanel : public PanelBase {
public:
    eng::Ref<eng::Localize> message;
    eng::Ref<eng::Image> hintImg;
    /// Back to the game panel.
    eng::Ref<eng::Button> closeBtn;

    void OnBack() override;
    void Awake() override;
    static void Reflect(eng::Fields<HintPanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;
};

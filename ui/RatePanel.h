#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
class Text;
} // namespace eng

/// Asks for a rating; OK marks the game rated for good and opens the store page.
class RatePanel : public PanelBase {
public:
    eng::Ref<eng::Button> laterBtn;
    eng::Ref<eng::Button> okBtn;
    eng::Ref<eng::Text> message;
    int32_t type = 0;
    /// Stored from "close_on_home"; it has no further effect.
    bool closeOnHome = true;

    /// Closes; the prompt comes again at the next qualifying level.
    void OnLater();
    /// Closes, sets "rated" to 1 and opens the store page.
    void OnOk();
    void OnBack() override;

    void Awake() override;
    void Start() override;
    static void Reflect(eng::Fields<RatePanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;
};

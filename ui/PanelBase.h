#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "ui/IBackButtonHandler.h"
#include "ui/PanelType.h"
#include "ui/ParamDatas.h"

namespace eng {
class Animator;
}
class AnimSP;

/// Base of every panel of the main scene. The panel manager finds a panel by its panelType and
/// shows it with ShowPanel(true, params), which re-runs InitData so the panel reads the record
/// afresh. Hiding fires the animator's "Close" trigger; the close clip's end event deactivates
/// the object and runs the AnimSP finish action.
class PanelBase : public eng::Component, public IBackButtonHandler {
public:
    /// Without an animator the panel can be neither shown nor hidden.
    eng::Ref<eng::Animator> animator;
    PanelType panelType = PanelType::GamePanel;
    /// Carries the end-of-animation event; panels that act after closing set its finish action.
    eng::Ref<AnimSP> animSP;

    /// Shows (active, InitData, open sound) or hides ("Close" trigger, close sound) the panel.
    /// Overrides call this first.
    virtual void ShowPanel(bool show, const ParamDatas& paramDatas);
    /// What the back key does while this panel is the top one. Default: close it and go home.
    virtual void OnBack();

    /// Shown and not on its way out (a closing panel stays active until its clip ends).
    bool IsShown() const;

    void Awake() override;
    static void Reflect(eng::Fields<PanelBase>& f);

protected:
    virtual void InitData(const ParamDatas& paramDatas);

private:
    void SetBlocksInput(bool blocks);
    bool closing_ = false;
};

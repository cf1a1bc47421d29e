/*
 * Both answers close the prompt the same way: clear the action held by the AnimSP found on the
 * animator's object, then hide through ShowPanel. Accepting also stores the RATED flag, which
 * ResultPanel::showRate reads before it asks, and opens the store page. Back is treated as the
 * later button.
 */
#include "ui/RatePanel.h"

#include "core/PrefKeys.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AnimSP.h"
#include "ui/StorePage.h"

ML_REGISTER_COMPONENT(RatePanel, PanelBase);

void RatePanel::Reflect(eng::Fields<RatePanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("laterBtn", &RatePanel::laterBtn);
    f.Add("okBtn", &RatePanel::okBtn);
    f.Add("message", &RatePanel::message);
    f.Add("type", &RatePanel::type);
}

void RatePanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = laterBtn.Get())
        b->onClick.AddListener([this] { OnLater(); });
    if (eng::Button* b = okBtn.Get())
        b->onClick.AddListener([this] { OnOk(); });
}

void RatePanel::Start() {
    if (eng::Animator* a = animator.Get())
        animSP = a->gameObject->GetComponent<AnimSP>();
}

void RatePanel::InitData(const ParamDatas& paramDatas) {
    closeOnHome = ParamBool(paramDatas, "close_on_home", true);
}

void RatePanel::OnLater() {
    // Start fills animSP, and it stays null without an animator, so both handlers check it and
    // close the panel either way.
    if (AnimSP* sp = animSP.Get())
        sp->SetAction(nullptr);
    ShowPanel(false, {});
}

void RatePanel::OnOk() {
    if (AnimSP* sp = animSP.Get())
        sp->SetAction(nullptr);
    ShowPanel(false, {});
    eng::Preferences::SetInt(PrefKeys::RATED, 1);
    StorePage::Open();
}

void RatePanel::OnBack() {
    OnLater();
}

/*
 * Shows one of three notices and decides what closing it leads to. InitData reads the opener's
 * parameters into closeOnHome and type, which OnClose turns into an action handed to animSP before
 * the panel is hidden. The close button and the back key both end in OnClose.
 */
#include "ui/CommingSoonPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Button.h"
#include "services/AnimSP.h"
#include "ui/PanelManager.h"

ML_REGISTER_COMPONENT(CommingSoonPanel, PanelBase);

void CommingSoonPanel::Reflect(eng::Fields<CommingSoonPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("closeBtn", &CommingSoonPanel::closeBtn);
    f.Add("message", &CommingSoonPanel::message);
}

const char* CommingSoonPanel::MessageTerm(int t) {
    static const char* const terms[] = {"Message_ThisFeatureText", "Common_AvailableNextUpdateText",
                                        "FinishMode_KeepPlayingText"};
    return t >= 0 && t < 3 ? terms[t] : nullptr;
}

void CommingSoonPanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = closeBtn.Get())
        b->onClick.AddListener([this] { OnClose(); });
}

void CommingSoonPanel::Start() {
    if (eng::Animator* a = animator.Get())
        animSP = a->gameObject->GetComponent<AnimSP>();
}

void CommingSoonPanel::InitData(const ParamDatas& paramDatas) {
    closeOnHome = ParamBool(paramDatas, "close_on_home", true);
    // The current type is its own fallback, so an opener that leaves out message_type keeps the
    // type already held.
    type = ParamInt(paramDatas, "message_type", type);
    if (const char* term = MessageTerm(type))
        if (eng::Localize* m = message.Get())
            m->SetTerm(term);
}

void CommingSoonPanel::OnClose() {
    if (AnimSP* sp = animSP.Get()) {
        if (closeOnHome) {
            int shown = type;
            // Set before ShowPanel hides the panel. The lambda holds a copy of type, so a later
            // InitData cannot change what this closing does.
            sp->SetAction([shown] {
                if (shown != 1)
                    return;
                if (PanelManager* pm = PanelManager::Instance())
                    pm->ActiveHome(true);
            });
        } else {
            // Clears what an earlier closing may have left, so this one does not lead home.
            sp->SetAction(nullptr);
        }
    }
    ShowPanel(false, {});
}

void CommingSoonPanel::OnBack() {
    OnClose();
}

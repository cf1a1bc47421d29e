/*
 * Offers a single action, opening the store page, and finds the AnimSP on the animator's object
 * once the panel starts.
 */
#include "ui/UpdatePannel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AnimSP.h"
#include "ui/StorePage.h"

ML_REGISTER_COMPONENT(UpdatePannel, PanelBase);

void UpdatePannel::Reflect(eng::Fields<UpdatePannel>& f) {
    f.Inherit<PanelBase>();
    f.Add("closeBtn", &UpdatePannel::closeBtn);
    f.Add("message", &UpdatePannel::message);
}

void UpdatePannel::Awake() {
    PanelBase::Awake();
    // Despite its name, this button does not hide the panel: the handler just opens the store
    // page, and the panel stays up.
    if (eng::Button* b = closeBtn.Get())
        b->onClick.AddListener([] { StorePage::Open(); });
}

void UpdatePannel::Start() {
    if (eng::Animator* a = animator.Get())
        animSP = a->gameObject->GetComponent<AnimSP>();
}

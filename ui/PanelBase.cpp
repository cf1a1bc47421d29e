#include "ui/PanelBase.h"

#include "engine/input/EventSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "services/AnimSP.h"
#include "services/GameAudioMgr.h"
#include "ui/PanelManager.h"

ML_REGISTER_COMPONENT(PanelBase);

void PanelBase::Reflect(eng::Fields<PanelBase>& f) {
    f.Add("animator", &PanelBase::animator);
    f.Add("panelType", &PanelBase::panelType);
    f.Add("animSP", &PanelBase::animSP);
}

void PanelBase::Awake() {
    // The end event comes from the animator's object; take its AnimSP when none is set.
    if (!animSP && animator)
        animSP = animator->gameObject->GetComponent<AnimSP>();
}

void PanelBase::InitData(const ParamDatas&) {}

bool PanelBase::IsShown() const {
    return gameObject->ActiveInHierarchy() && !closing_;
}

void PanelBase::ShowPanel(bool show, const ParamDatas& paramDatas) {
    eng::Animator* anim = animator.Get();
    if (!anim)
        return;
    AudioType sound;
    if (show) {
        // Shown again while its close clip still plays: start over, so the clip's end cannot
        // hide it again.
        if (closing_ && gameObject->ActiveSelf())
            gameObject->SetActive(false);
        closing_ = false;
        // Whatever the finger was doing in the level stops here: a piece held when the panel
        // opens must not be dropped behind it.
        if (panelType != PanelType::GamePanel)
            eng::EventSystem::Get().CancelGesture();
        SetBlocksInput(true);
        gameObject->SetActive(true);
        InitData(paramDatas);
        sound = AudioType::PopupOpen;
    } else {
        // An inactive panel has nothing to close; a trigger left pending would close it at its
        // next showing.
        if (!gameObject->ActiveInHierarchy() || closing_) {
            closing_ = true;
            return;
        }
        closing_ = true;
        // A panel on its way out lets taps through to what lies under it.
        SetBlocksInput(false);
        anim->SetTrigger("Close");
        sound = AudioType::PopupClose;
    }
    PanelManager* pm = PanelManager::Instance();
    if (pm && !show)
        pm->PanelHidden(this);
    if (pm && pm->CheckSound(panelType))
        if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
            audio->PlaySound(sound);
}

void PanelBase::SetBlocksInput(bool blocks) {
    if (auto* group = gameObject->GetComponent<eng::CanvasGroup>())
        group->blocksRaycasts = blocks;
}

void PanelBase::OnBack() {
    ShowPanel(false, {});
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActiveHome(true);
}

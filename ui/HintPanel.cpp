/*
 * Fills the hint panel from the hintData of the current level and leads back to the game panel.
 * The close button and the back key share OnBack, which opens GamePanel with force_close so that
 * this panel gives way.
 */
#include "ui/HintPanel.h"

#include "core/LevelManager.h"
#include "core/LevelMapBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/PanelManager.h"

ML_REGISTER_COMPONENT(HintPanel, PanelBase);

void HintPanel::Reflect(eng::Fields<HintPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("message", &HintPanel::message);
    f.Add("hintImg", &HintPanel::hintImg);
    f.Add("closeBtn", &HintPanel::closeBtn);
}

void HintPanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = closeBtn.Get())
        b->onClick.AddListener([this] { OnBack(); });
}

void HintPanel::OnBack() {
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(PanelType::GamePanel, {{"force_close", true}});
}

void HintPanel::InitData(const ParamDatas&) {
    LevelMapBase* level = LevelManager::GetInstance()->GetPlayLevel();
    if (!level)
        return;
    const HintData& hint = level->hintData;
    if (eng::Localize* m = message.Get()) {
        // Activity is set both ways because the panel can show one hint after another: one without
        // text hides the line, and a later one with text must show it again.
        m->gameObject->SetActive(!hint.text.empty());
        if (!hint.text.empty())
            m->SetTerm(hint.text);
    }
    if (eng::Image* img = hintImg.Get()) {
        if (!hint.image) {
            img->gameObject->SetActive(false);
        } else {
            img->sprite = hint.image;
            img->gameObject->SetActive(true);
            // Comes after the new sprite is assigned, since the size is taken from it.
            img->SetNativeSize();
        }
    }
}

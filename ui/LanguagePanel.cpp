/*
 * Wires each language button to ChangeLanguage, which applies that language and then repaints the
 * whole list; opening the panel repaints it too, through InitData. Start hands the setters the
 * term source held by LocalizeManager, and the setters keep the source they had when no manager or
 * source is there yet.
 */
#include "ui/LanguagePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/LanguageSource.h"
#include "engine/locale/SetLanguage.h"
#include "engine/ui/Button.h"
#include "ui/LocalizeManager.h"

ML_REGISTER_COMPONENT(LanguagePanel, PanelBase);

void LanguagePanel::Reflect(eng::Fields<LanguagePanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("closeBtn", &LanguagePanel::closeBtn);
    f.Add("languageBtns", &LanguagePanel::languageBtns);
}

void LanguagePanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = closeBtn.Get())
        b->onClick.AddListener([this] { OnBack(); });
    // Each language's button carries its setter; a press applies it.
    for (const LanguageButton& lb : languageBtns) {
        eng::SetLanguage* setter = lb.setLanguage.Get();
        // The button is sought on the setter's own object, so an entry with an empty setter gets
        // no listener.
        eng::Button* b = setter ? setter->gameObject->GetComponent<eng::Button>() : nullptr;
        if (b)
            b->onClick.AddListener([this, ref = lb.setLanguage] { ChangeLanguage(ref.Get()); });
    }
}

void LanguagePanel::Start() {
    if (LocalizeManager* lm = LocalizeManager::instance)
        if (eng::LanguageSource* source = lm->LanguageSource())
            for (const LanguageButton& lb : languageBtns)
                if (eng::SetLanguage* setter = lb.setLanguage.Get())
                    setter->source = source;
}

void LanguagePanel::InitData(const ParamDatas&) {
    Recolour();
}

void LanguagePanel::Recolour() {
    // Every entry is repainted, so the language that was current before goes back to black and
    // loses its tick.
    for (const LanguageButton& lb : languageBtns) {
        eng::SetLanguage* setter = lb.setLanguage.Get();
        eng::Text* text = lb.text.Get();
        if (!setter || !text)
            continue;
        bool current = setter->IsCurrent();
        text->color = current ? eng::Color{1, 0, 0, 1} : eng::Color{0, 0, 0, 1};
        // The colour is not the only mark: a tick shows beside the current language.
        if (eng::GameObject* check = setter->gameObject->FindChild("check"))
            check->SetActive(current);
    }
}

void LanguagePanel::ChangeLanguage(eng::SetLanguage* setLanguage) {
    if (setLanguage)
        setLanguage->ApplyLanguage();
    // Must follow ApplyLanguage, since Recolour asks each setter whether it is current now.
    Recolour();
}

void LanguagePanel::OnBack() {
    ShowPanel(false, {});
}

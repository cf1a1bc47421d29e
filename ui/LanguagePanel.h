#pragma once

#include "engine/core/Ref.h"
#include "ui/LanguageButton.h"
#include "ui/PanelBase.h"

#include <vector>

namespace eng {
class Button;
class SetLanguage;
} // namespace eng

/// The languages the game offers, the current one in red.
class LanguagePanel : public PanelBase {
public:
    eng::Ref<eng::Button> closeBtn;
    std::vector<LanguageButton> languageBtns;

    /// Applies `setLanguage` (every text re-localized, the choice kept) and recolours the list.
    void ChangeLanguage(eng::SetLanguage* setLanguage);
    /// Back closes the list.
    void OnBack() override;

    void Awake() override;
    void Start() override;
    static void Reflect(eng::Fields<LanguagePanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;

private:
    void Recolour();
};

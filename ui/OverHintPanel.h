#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
}

/// Offered when the hint balance is spent: a rewarded advert buys the hint of this play only.
class OverHintPanel : public PanelBase {
public:
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Button> watchAdsBtn;

    /// After the reward: the hint is opened for this play; the balance does not change.
    void OnWatchAds();
    /// Back closes the offer, leaving the game panel.
    void OnBack() override;
    void Awake() override;
    static void Reflect(eng::Fields<OverHintPanel>& f);
};

#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
class Text;
} // namespace eng

/// One more hint for each rewarded advert watched; shows the balance.
class ShopPanel : public PanelBase {
public:
    eng::Ref<eng::Button> watchAdsBtn;
    eng::Ref<eng::Button> closeBtn;
    /// Seconds since the last check of rewarded-advert availability.
    float checkTime = 0;
    eng::Ref<eng::Text> hintCountText;

    /// A rewarded advert; the reward adds one hint, saves the record and shows the balance.
    void onWatchAds();

    void Awake() override;
    void Update() override;
    static void Reflect(eng::Fields<ShopPanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;

private:
    void ShowBalance();
};

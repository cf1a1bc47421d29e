#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

#include <string>

namespace eng {
class Button;
class Localize;
} // namespace eng

/// After a won level: the IQ counting up to its new value, the level's closing sentence, the rate
/// prompt rule, and the ways on (next level, replay, home, one more hint for an advert).
class ResultPanel : public PanelBase {
public:
    /// IQ line; parameter "IQ".
    eng::Ref<eng::Localize> iqText;
    /// Shows the level's endMessage term.
    eng::Ref<eng::Localize> messageContent;
    /// Seconds since the last check of rewarded-advert availability; kept between showings.
    float checkTime = 0;
    eng::Ref<eng::Button> homeBtn;
    eng::Ref<eng::Button> watchAds;
    eng::Ref<eng::Button> replay;
    eng::Ref<eng::Button> nextLevel;

    /// Count-up state: the value shown last, the step, and the repeating timer.
    float temp = 0;
    float addDistance = 0.01f;
    int32_t timerID = -1;

    void ShowPanel(bool show, const ParamDatas& paramDatas) override;
    /// Adds a random gain of 1.00..3.00 to the IQ and counts the shown value up to it.
    void CalcIQ();
    /// Opens the rate prompt over this panel when `level` is one the rule asks at.
    void showRate(int level);
    /// The frontier level; in random mode a random one; after the last level the notice.
    void GoToNextLevel();
    void OnReplay();
    void GoToHome();
    void OnWatchAds();
    void OnBack() override;

    /// The IQ as shown: rounded to two decimals, no trailing zeros ("70", "70.5", "71.37").
    static std::string IQText(float value);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<ResultPanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;

private:
    void SetIQ(float value);
};

#pragma once

#include "engine/core/Ref.h"
#include "ui/PanelBase.h"

namespace eng {
class Button;
class Localize;
class Text;
} // namespace eng

/// Lies over the play level: its title with the level number, the hint balance, and the replay,
/// pause, hint and skip buttons. Shown and hidden at once, without the pop-up sounds.
class GamePanel : public PanelBase {
public:
    /// Title; parameter "LEVEL_INDEX".
    eng::Ref<eng::Localize> levelParams;
    eng::Ref<eng::Text> hintCountText;
    eng::Ref<eng::Button> replay;
    eng::Ref<eng::Button> pause;
    eng::Ref<eng::Button> hintBtn;
    eng::Ref<eng::Button> skipBtn;

    void ShowPanel(bool show, const ParamDatas& paramDatas) override;
    /// Builds the level anew while it is still being played.
    void OnReplay();
    /// The pause panel over this one.
    void onPause();
    /// Opens the hint of this play: the first opening spends one hint of the balance (saved),
    /// later ones in the same play are free; with no balance the over-hint offer opens instead.
    void OnShowHint();
    /// A rewarded advert that counts as a win.
    void OnSkipLevel();
    /// Back pauses the level.
    void OnBack() override;

    /// Shows the hint object of `level` when it has one, else the hint panel. Shared with the
    /// over-hint advert.
    static void RevealHint(class LevelMapBase* level);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<GamePanel>& f);

protected:
    void InitData(const ParamDatas& paramDatas) override;

private:
    /// The top bar's share of the screen, kept out of the play area while the panel is shown.
    int cover_ = 0;
};

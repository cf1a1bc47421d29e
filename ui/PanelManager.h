#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "ui/PanelType.h"
#include "ui/ParamDatas.h"

#include <string>
#include <vector>

class PanelBase;
class ToastMessage;

/// A panel the manager makes from its template when it is first wanted, so that the main scene
/// starts without building every panel. Once the scene runs, the rest are made one a frame.
struct LazyPanel {
    PanelType type = PanelType::Home;
    std::string path; ///< resource path of the panel's template ("template" in the scene)
    static void Reflect(eng::Fields<LazyPanel>& f);
};

/// The one panel manager of the main scene: opens panels by type, keeps the current panel, owns
/// the home screen's visibility, the start of the main scene (with the first-launch path) and the
/// toast. The back key (Escape, Android back) closes the top overlay or panel, pauses a level and
/// does nothing on the home screen.
class PanelManager : public eng::Component {
public:
    /// The manager of the running main scene, or null before it has started (or after it is gone).
    static PanelManager* Instance();

    /// Every panel made so far, searched in order: those placed in the scene, then those made
    /// from `panelTemplates`.
    std::vector<eng::Ref<PanelBase>> panels;
    /// Panels made on first use, in the order they lie under the manager's object: after the home
    /// root, before whatever follows it (the toast stays on top).
    std::vector<LazyPanel> panelTemplates;
    /// Root of the home screen.
    eng::Ref<eng::GameObject> homeObj;
    /// The panel a "force_close" activation hides first; null while the home screen is shown.
    eng::Ref<PanelBase> currentPanelActive;
    eng::Ref<ToastMessage> toastMessage;
    /// Types shown and hidden without the pop-up sounds.
    std::vector<PanelType> notSound{PanelType::GamePanel, PanelType::ResultPanel};

    /// Opens the first panel of `type`. "force_close" true hides the current panel first; an
    /// overlay type (rate, notice, update) opened without it lies on top and does not become
    /// current. A type without a panel does nothing.
    void ActivePanel(PanelType type, const ParamDatas& paramDatas);
    /// Shows or hides the home screen. At the first launch ("firstLaunch" = 1) it clears the flag
    /// and starts the current level under the game panel instead.
    void ActiveHome(bool show);
    /// Hides every game panel, destroys the play level once per such panel, shows the home root.
    void CloseGame();
    /// True when `type` plays the pop-up sounds.
    bool CheckSound(PanelType type) const;
    /// The localized term `key` in the toast for 1 second.
    void ShowToast(const std::string& key);

    /// The panel the back key acts on: the last one opened that is still shown, or null.
    PanelBase* TopPanel() const;
    /// Back key: the top panel's back action; nothing on the home screen.
    void OnBack();
    /// Called by a panel as it hides. A panel opened over the current one without "force_close"
    /// (pause, language, over-hint) hands the current role back to the panel under it, so the
    /// next "force_close" activation hides what is really on screen.
    void PanelHidden(PanelBase* panel);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(eng::Fields<PanelManager>& f);

private:
    PanelBase* Find(PanelType type);
    /// Makes `panelTemplates[i]` (once; a failure is logged and not tried again).
    PanelBase* Make(size_t i);
    void NoteShown(PanelBase* panel);

    /// Panels in the order they were last opened, for the back key.
    std::vector<eng::Ref<PanelBase>> shownOrder_;
    /// Panel opened without "force_close" over another one, and the one under it.
    struct Layer {
        eng::Ref<PanelBase> panel;
        eng::Ref<PanelBase> under;
    };
    std::vector<Layer> layers_;
    std::vector<bool> made_; ///< per panelTemplates entry: made or tried
    std::vector<eng::Ref<eng::GameObject>> madeObjects_;
};

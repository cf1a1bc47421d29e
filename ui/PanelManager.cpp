/*
 * Opens panels through ActivePanel and keeps three records in step: currentPanelActive, the order
 * of opening in shownOrder_, and layers_, which remembers what a panel was opened over. A closing
 * panel reports back through PanelHidden, which may return the current role to the panel beneath.
 * The back key goes from Update to the top shown panel, whose own OnBack decides what happens.
 */
#include "ui/PanelManager.h"

#include "core/LevelManager.h"
#include "core/PrefKeys.h"
#include "core/StaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "ui/PanelBase.h"
#include "ui/ToastMessage.h"

#include <algorithm>

ML_REGISTER_COMPONENT(PanelManager);

namespace {
PanelManager* gInstance = nullptr;
}

PanelManager* PanelManager::Instance() {
    return gInstance;
}

void PanelManager::Reflect(eng::Fields<PanelManager>& f) {
    f.Add("panels", &PanelManager::panels);
    f.Add("homeObj", &PanelManager::homeObj);
    f.Add("toastMessage", &PanelManager::toastMessage);
    f.Add("notSound", &PanelManager::notSound);
}

void PanelManager::Start() {
    // Set before ActiveHome, which may open the game panel, and a panel being shown looks the
    // manager up through Instance().
    gInstance = this;
    AdsManager::StartCountTime();
    FirebaseManager::CheckUpdate();
    ActiveHome(true);
}

void PanelManager::OnDestroy() {
    if (gInstance == this)
        gInstance = nullptr;
}

void PanelManager::Update() {
    if (eng::Input::GetKeyDown("Escape"))
        OnBack();
}

PanelBase* PanelManager::Find(PanelType type) const {
    for (auto& p : panels)
        if (PanelBase* panel = p.Get(); panel && panel->panelType == type)
            return panel;
    return nullptr;
}

void PanelManager::NoteShown(PanelBase* panel) {
    // Dropping the earlier entry keeps each panel in the list once, at its latest place; dead
    // references go at the same time.
    std::erase_if(shownOrder_, [panel](const eng::Ref<PanelBase>& r) { return !r || r.Get() == panel; });
    shownOrder_.emplace_back(panel);
}

void PanelManager::ActivePanel(PanelType type, const ParamDatas& paramDatas) {
    PanelBase* panel = Find(type);
    if (!panel)
        return;
    bool forceClose = ParamBool(paramDatas, "force_close");
    // Hiding calls PanelHidden, which can move currentPanelActive to the panel beneath; the
    // assignment further down then overrides that.
    if (forceClose && currentPanelActive)
        currentPanelActive->ShowPanel(false, {});
    // An overlay leaves the layers and the screen reported to AdsManager untouched.
    if (IsOverlayPanel(type) && !forceClose) {
        panel->ShowPanel(true, paramDatas);
        NoteShown(panel);
        return;
    }
    // An old layer of this panel must go first, or PanelHidden would find it before the new one.
    std::erase_if(layers_, [panel](const Layer& l) { return !l.panel || l.panel.Get() == panel; });
    if (!forceClose && currentPanelActive && currentPanelActive.Get() != panel)
        layers_.push_back({panel, currentPanelActive});
    currentPanelActive = panel;
    panel->ShowPanel(true, paramDatas);
    NoteShown(panel);
    AdsManager::ChangeScreen(type);
}

void PanelManager::ActiveHome(bool show) {
    // Comes before show is looked at, and the flag is cleared first so that the next call takes
    // the normal path.
    if (eng::Preferences::GetInt(PrefKeys::FIRST_LAUNCH, 0) == 1) {
        eng::Preferences::SetInt(PrefKeys::FIRST_LAUNCH, 0);
        int level = StaticData::userData.currentLevel;
        StaticData::playLevel = level;
        LevelManager* lm = LevelManager::GetInstance();
        lm->DestroyLevel();
        lm->CreateLevel(level);
        ActivePanel(PanelType::GamePanel, {{"force_close", false}});
        return;
    }
    eng::GameObject* home = homeObj.Get();
    if (!home || home->ActiveSelf() == show)
        return;
    home->SetActive(show);
    if (show) {
        AdsManager::ChangeScreen(PanelType::Home);
        currentPanelActive.Reset();
    }
}

void PanelManager::CloseGame() {
    for (auto& p : panels) {
        PanelBase* panel = p.Get();
        if (!panel || panel->panelType != PanelType::GamePanel)
            continue;
        panel->ShowPanel(false, {});
        LevelManager::GetInstance()->DestroyLevel();
    }
    if (eng::GameObject* home = homeObj.Get())
        home->SetActive(true);
}

bool PanelManager::CheckSound(PanelType type) const {
    return std::find(notSound.begin(), notSound.end(), type) == notSound.end();
}

void PanelManager::ShowToast(const std::string& key) {
    if (ToastMessage* toast = toastMessage.Get())
        toast->showToast(key, 1);
}

PanelBase* PanelManager::TopPanel() const {
    // Closed panels stay in the list, so IsShown has to skip them, including one whose close clip
    // is still running.
    for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it)
        if (PanelBase* p = it->Get(); p && p->IsShown())
            return p;
    return nullptr;
}

void PanelManager::PanelHidden(PanelBase* panel) {
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
        if (it->panel.Get() != panel)
            continue;
        // Read before the erase, which invalidates the iterator.
        PanelBase* under = it->under.Get();
        layers_.erase(it);
        // With pause over game and language over pause, closing language makes pause current, and
        // closing pause then makes game current. A panel beneath that is itself hidden does not
        // get the role.
        if (currentPanelActive.Get() == panel && under && under->IsShown())
            currentPanelActive = under;
        return;
    }
}

void PanelManager::OnBack() {
    // On the home screen (or while it hides) the back key does nothing.
    if (PanelBase* top = TopPanel())
        top->OnBack();
}

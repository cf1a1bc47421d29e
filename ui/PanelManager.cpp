/*
 * Opens panels by type, builds them from templates on demand and decides which one the back key
 * reaches. ActivePanel gets its panel from Find, which falls back to Make, then shows it and notes
 * it in shownOrder_. Panels report back while hiding: PanelBase::ShowPanel(false) calls
 * PanelHidden, which uses layers_ to restore currentPanelActive. The current panel and the top
 * panel can differ, since an overlay enters shownOrder_ without becoming current.
 */
#include "ui/PanelManager.h"

#include "core/LevelManager.h"
#include "core/PrefKeys.h"
#include "core/StaticData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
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

void LazyPanel::Reflect(eng::Fields<LazyPanel>& f) {
    f.Add("type", &LazyPanel::type);
    f.Add("template", &LazyPanel::path);
}

void PanelManager::Reflect(eng::Fields<PanelManager>& f) {
    f.Add("panels", &PanelManager::panels);
    f.Add("panelTemplates", &PanelManager::panelTemplates);
    f.Add("homeObj", &PanelManager::homeObj);
    f.Add("toastMessage", &PanelManager::toastMessage);
    f.Add("notSound", &PanelManager::notSound);
}

void PanelManager::Start() {
    // Set before ActiveHome, which may open the game panel at once; PanelBase::ShowPanel reaches
    // the manager through Instance().
    gInstance = this;
    AdsManager::StartCountTime();
    FirebaseManager::CheckUpdate();
    ActiveHome(true);
}

void PanelManager::OnDestroy() {
    // A newer manager may already have started and taken the pointer; it must keep it.
    if (gInstance == this)
        gInstance = nullptr;
}

void PanelManager::Update() {
    if (eng::Input::GetKeyDown("Escape"))
        OnBack();
    // One panel a frame, so the first opening of each does not pay for building it.
    made_.resize(panelTemplates.size());
    for (size_t i = 0; i < made_.size(); ++i)
        if (!made_[i]) {
            Make(i);
            break;
        }
}

PanelBase* PanelManager::Find(PanelType type) {
    for (auto& p : panels)
        if (PanelBase* panel = p.Get(); panel && panel->panelType == type)
            return panel;
    made_.resize(panelTemplates.size());
    // The type is compared again after Make because a template's panel may carry another type than
    // its entry; the search then goes on to later entries.
    for (size_t i = 0; i < panelTemplates.size(); ++i)
        if (!made_[i] && panelTemplates[i].type == type)
            if (PanelBase* panel = Make(i); panel && panel->panelType == type)
                return panel;
    return nullptr;
}

PanelBase* PanelManager::Make(size_t i) {
    made_.resize(panelTemplates.size());
    madeObjects_.resize(panelTemplates.size());
    if (i >= made_.size() || made_[i])
        return nullptr;
    // Marked before loading, so a failed entry counts as tried. Otherwise Update would stop at
    // that entry every frame and never reach the later ones.
    made_[i] = true;
    const LazyPanel& entry = panelTemplates[i];
    auto t = eng::Resources::LoadTemplate(entry.path);
    if (!t) {
        eng::Log::Error(entry.path, ": the panel's template is missing or cannot be read");
        return nullptr;
    }
    eng::GameObject* obj = t->Instantiate(gameObject);
    if (!obj)
        return nullptr;
    // Right after the nearest panel made from an earlier entry, else right after the home root.
    madeObjects_[i] = obj;
    eng::GameObject* before = homeObj.Get();
    // Keeps the entry order whatever the order of making. With entries 0 and 3 made and 1 wanted
    // now, j finds entry 0's object, and the new one goes right after it, ahead of entry 3's.
    for (size_t j = i; j-- > 0;)
        if (eng::GameObject* o = madeObjects_[j].Get(); o && o->Parent() == gameObject) {
            before = o;
            break;
        }
    if (before && before->Parent() == gameObject)
        obj->SetSiblingIndex(before->SiblingIndex() + 1);
    PanelBase* panel = obj->GetComponent<PanelBase>();
    if (!panel) {
        eng::Log::Error(entry.path, ": the template has no panel on its root");
        return nullptr;
    }
    // A mismatch is only logged: the panel is kept and later found by its own type.
    if (panel->panelType != entry.type)
        eng::Log::Warning(entry.path, ": listed as ", PanelTypeName(entry.type), " but its panel is ",
                          PanelTypeName(panel->panelType));
    panels.emplace_back(panel);
    return panel;
}

void PanelManager::NoteShown(PanelBase* panel) {
    // Each panel appears once, at its latest opening: A, B, then A again leaves B, A. Dead
    // references go too.
    std::erase_if(shownOrder_, [panel](const eng::Ref<PanelBase>& r) { return !r || r.Get() == panel; });
    shownOrder_.emplace_back(panel);
}

void PanelManager::ActivePanel(PanelType type, const ParamDatas& paramDatas) {
    PanelBase* panel = Find(type);
    if (!panel)
        return;
    bool forceClose = ParamBool(paramDatas, "force_close");
    if (forceClose && currentPanelActive)
        currentPanelActive->ShowPanel(false, {});
    if (IsOverlayPanel(type) && !forceClose) {
        panel->ShowPanel(true, paramDatas);
        NoteShown(panel);
        return;
    }
    std::erase_if(layers_, [panel](const Layer& l) { return !l.panel || l.panel.Get() == panel; });
    // Pause opened over the game panel stores {pause, game}, so hiding pause can make the game
    // panel current again.
    if (!forceClose && currentPanelActive && currentPanelActive.Get() != panel)
        layers_.push_back({panel, currentPanelActive});
    currentPanelActive = panel;
    panel->ShowPanel(true, paramDatas);
    NoteShown(panel);
    AdsManager::ChangeScreen(type);
}

void PanelManager::ActiveHome(bool show) {
    if (eng::Preferences::GetInt(PrefKeys::FIRST_LAUNCH, 0) == 1) {
        // Cleared first, so later calls go on to the home root. On this path `show` is not looked
        // at.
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
    // A root already in the wanted state also leaves the current panel as it is.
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
    // Hidden panels stay in the list, so each is tested; one still playing its close clip is
    // passed over, and a second back press reaches the panel beneath.
    for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it)
        if (PanelBase* p = it->Get(); p && p->IsShown())
            return p;
    return nullptr;
}

void PanelManager::PanelHidden(PanelBase* panel) {
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
        if (it->panel.Get() != panel)
            continue;
        PanelBase* under = it->under.Get();
        layers_.erase(it);
        // The role moves only if the hiding panel still holds it and the one under is on screen; a
        // panel closed meanwhile must not become current.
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

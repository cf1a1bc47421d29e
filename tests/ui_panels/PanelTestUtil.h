#pragma once

#include "../core/CoreTestUtil.h"

#include "core/LevelManager.h"
#include "core/PrefKeys.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "services/AnimSP.h"
#include "services/TimerHelper.h"
#include "ui/PanelBase.h"
#include "ui/PanelManager.h"

#include <map>
#include <string>

/// A panel that counts its showings.
class ProbePanel : public PanelBase {
public:
    int inits = 0;

protected:
    void InitData(const ParamDatas&) override { ++inits; }
};

/// A main scene in small: the level container, a home root, a panel manager and panels made in
/// code, each with an animator whose "Close" clip ends by deactivating the panel. A level template
/// "puzzlora/Level <n>" exists for levels 1 to 3.
class PanelTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TimerHelper::ResetForTests();
        LevelManager::ResetForTests();
        data_ = assets_ / "data";
        std::filesystem::create_directories(data_);
        eng::Application::SetPersistentDataPath(data_.string());
        eng::Application::SetHeadless(true);
        eng::Preferences::Reload();
        StaticData::userData = UserData::CreateNewUserData();
        StaticData::playLevel = 0;
        StaticData::randomMode = false;
        WriteAsset("anim/Panel.json", R"({"parameters": {"Close": "trigger"}, "default": "Show",
            "states": {"Show": {"transitions": [{"to": "Close", "trigger": "Close"}]},
                       "Close": {"clip": {"length": 0.1, "tracks": []}, "onEnd": "AnimSP.Deactive"}}})");
        for (int n = 1; n <= 3; ++n)
            WriteAsset("puzzlora/Level " + std::to_string(n) + ".json",
                       R"({"name": "L", "components": [{"type": "LevelMapBase", "levelID": )" +
                           std::to_string(n) + R"(, "hintData": {"text": "HINT"}}]})");
        eng::GameObject::New("LevelManager");
        home_ = eng::GameObject::New("Home");
        home_->SetActive(false);
        managerObj_ = eng::GameObject::New("Canvas");
        managerObj_->SetActive(false); // started by Start() once the panels are in place
        manager_ = managerObj_->AddComponent<PanelManager>();
        manager_->homeObj = home_;
    }
    void TearDown() override {
        eng::Time::timeScale = 1;
        TimerHelper::ResetForTests();
        LevelManager::ResetForTests();
        CoreTest::TearDown();
    }

    /// A panel of class T under the manager, inactive, registered in its list.
    template <class T = ProbePanel> T* AddPanel(PanelType type) {
        eng::GameObject* obj = eng::GameObject::New(PanelTypeName(type), managerObj_);
        obj->SetActive(false);
        auto* anim = obj->AddComponent<eng::Animator>();
        anim->unscaledTime = true;
        anim->SetController(eng::AnimatorController::Load("anim/Panel"));
        obj->AddComponent<AnimSP>()->keyObj = obj;
        T* panel = obj->AddComponent<T>();
        panel->panelType = type;
        panel->animator = anim;
        manager_->panels.emplace_back(panel);
        return panel;
    }
    /// Runs the manager's start (the opening of the main scene).
    void Start() {
        managerObj_->SetActive(true);
        Frames(1);
    }
    void Open(PanelType type, bool forceClose, ParamDatas extra = {}) {
        extra["force_close"] = forceClose;
        manager_->ActivePanel(type, extra);
    }
    static bool Shown(const PanelBase* p) { return p->gameObject->ActiveInHierarchy(); }
    PanelType Current() const {
        PanelBase* p = manager_->currentPanelActive.Get();
        return p ? p->panelType : PanelType::Home;
    }
    /// A frame in which the back key was pressed.
    static void PressBack() {
        eng::Input::BeginFrame({eng::InputEvent::KeyDown("Escape")});
        Frames(1);
        eng::Input::BeginFrame({});
    }

    std::filesystem::path data_;
    eng::GameObject* home_ = nullptr;
    eng::GameObject* managerObj_ = nullptr;
    PanelManager* manager_ = nullptr;
};

/*
 * Runs the home screen: Awake binds the buttons to HomeAction values, and OnHomeAction turns each
 * into a level start or a panel. All but the GoToIQPack notice go through HideThen, which triggers
 * the hide animation and leaves the follow-up to animSP. OnEnable chooses the level number shown,
 * and randomLv carries a random choice over to the play button. Update keeps the daily reward
 * badge current.
 */
#include "ui/Home.h"

#include "core/Constant.h"
#include "core/StaticData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/ui/Button.h"
#include "services/AdsManager.h"
#include "services/AnimSP.h"
#include "services/DailyRewardManager.h"
#include "services/FirebaseManager.h"
#include "services/GameAudioMgr.h"
#include "ui/GameController.h"
#include "ui/PanelManager.h"

ML_REGISTER_COMPONENT(Home);

namespace {
void Open(PanelType type, ParamDatas params) {
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(type, params);
}

// A true result also means the player has been sent the toast, so callers just return.
bool Offline() {
    if (eng::Application::IsNetworkReachable())
        return false;
    if (PanelManager* pm = PanelManager::Instance())
        pm->ShowToast("Internet_offlinenotification");
    return true;
}
} // namespace

void Home::Reflect(eng::Fields<Home>& f) {
    f.Add("levelTextParams", &Home::levelTextParams);
    f.Add("startGameBtn", &Home::startGameBtn);
    f.Add("selectLevelBtn", &Home::selectLevelBtn);
    f.Add("storeBtn", &Home::storeBtn);
    f.Add("dailyRewardBtn", &Home::dailyRewardBtn);
    f.Add("iqPackBtn", &Home::iqPackBtn);
    f.Add("iqPackBtn2", &Home::iqPackBtn2);
    f.Add("iqPackBtn3", &Home::iqPackBtn3);
    f.Add("settingBtn", &Home::settingBtn);
}

void Home::Awake() {
    // Bound as soon as the screen exists, so a tap in its first frame is not lost.
    animator = gameObject->GetComponent<eng::Animator>();
    animSP = gameObject->GetComponent<AnimSP>();
    // Empty button links are skipped. The action is copied into each listener, because bind's
    // parameter is gone by the time of a tap.
    auto bind = [this](const eng::Ref<eng::Button>& b, HomeAction a) {
        if (eng::Button* btn = b.Get())
            btn->onClick.AddListener([this, a] { OnHomeAction(a); });
    };
    bind(startGameBtn, HomeAction::GoToGame);
    bind(selectLevelBtn, HomeAction::GoToSelectLeve);
    bind(storeBtn, HomeAction::GoToStore);
    bind(dailyRewardBtn.btn, HomeAction::GoToDailyReward);
    bind(iqPackBtn, HomeAction::GoToIQPack);
    bind(iqPackBtn2, HomeAction::GoToIQPack);
    bind(iqPackBtn3, HomeAction::GoToIQPack);
    bind(settingBtn, HomeAction::GoToSetting);
}

void Home::Start() {
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance()) {
        // The saved choices are applied here; soundIsOn works by switching the whole audio root
        // object on or off.
        if (eng::GameObject* root = audio->audioRootObj.Get())
            root->SetActive(StaticData::userData.soundIsOn);
        audio->EnableMusic(StaticData::userData.musicIsOn);
    }
    RefreshDailyReward();
}

void Home::RefreshDailyReward() {
    // Lit only when a claim would pay now: a day is free and the world time is known.
    int on = DailyRewardManager::CanClaimNow() ? 1 : 0;
    // Update calls this every frame, so the button is touched only on a change. badgeShown_ starts
    // at -1, which matches neither 0 nor 1, so the first call always sets the picture.
    if (on == badgeShown_)
        return;
    badgeShown_ = on;
    dailyRewardBtn.Set(on == 1);
}

void Home::Update() {
    RefreshDailyReward();
}

void Home::OnEnable() {
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance())
        audio->PlaySound(AudioType::Backgound);
    AdsManager::ShowBannerMainMenu();
    int shown = StaticData::userData.currentLevel;
    // currentLevel passes TOTAL_LEVEL once the last level is won: with a total of 50, a value of
    // 50 is shown as it is, while 51 leads to a random draw. The draw is repeated each time the
    // screen is enabled.
    if (StaticData::userData.currentLevel > Constant::TOTAL_LEVEL) {
        StaticData::randomMode = true;
        randomLv = eng::Random::Range(1, Constant::TOTAL_LEVEL);
        shown = randomLv;
    }
    if (eng::Localize* t = levelTextParams.Get())
        t->SetParameter("LEVEL_INDEX", shown);
}

void Home::HideThen(std::function<void()> then) {
    if (eng::Animator* a = animator.Get())
        a->SetTrigger("hide");
    // animSP holds the follow-up until the hide animation has ended, so the next screen does not
    // open over a half-hidden one.
    if (AnimSP* sp = animSP.Get())
        sp->SetAction(std::move(then));
}

void Home::OnHomeAction(HomeAction action) {
    switch (action) {
    case HomeAction::GoToGame: {
        // The same test as in OnEnable, so a random level started here is the one on display. The
        // number is fixed at the tap and copied into the lambda, which runs later.
        int level = StaticData::userData.currentLevel > Constant::TOTAL_LEVEL
                        ? randomLv
                        : StaticData::userData.currentLevel;
        HideThen([level] { GameController::StartLevel(level); });
        break;
    }
    case HomeAction::GoToSelectLeve:
        HideThen([] { Open(PanelType::SelectLevelPanel, {{"force_close", true}}); });
        break;
    case HomeAction::GoToSetting:
        FirebaseManager::FirebaseTrackSettingButton();
        HideThen([] { Open(PanelType::SettingPanel, {{"force_close", true}}); });
        break;
    case HomeAction::GoToStore:
        // Asked before HideThen, so that without a network the home screen stays up and only the
        // toast appears.
        if (Offline())
            return;
        HideThen([] { Open(PanelType::ShopPanel, {{"force_close", true}}); });
        break;
    case HomeAction::GoToDailyReward:
        if (Offline())
            return;
        HideThen([] { Open(PanelType::DailyRewardPanel, {{"force_close", true}}); });
        break;
    case HomeAction::GoToIQPack:
        // No hiding here: the notice lies over the home screen, and a type 0 notice does nothing
        // further when closed, so home is still there afterwards.
        Open(PanelType::CommingSoonPanel, {{"force_close", false}, {"message_type", 0}});
        break;
    }
}

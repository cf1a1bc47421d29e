/*
 * Shows the outcome of the level in StaticData::playLevel. InitData either starts the IQ count-up
 * through CalcIQ or shows the stored IQ, then sets the closing sentence from the level's data.
 * ShowPanel adds the sound and tracking and may pass on to showRate. The buttons bound in Awake
 * lead on through GameController or PanelManager, while Update keeps the advert button in step
 * with availability. The count-up runs on a repeating timer whose id must stay in timerID so that
 * it can be stopped.
 */
#include "ui/ResultPanel.h"

#include "core/Constant.h"
#include "core/LevelManager.h"
#include "core/LevelMapBase.h"
#include "core/PrefKeys.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/locale/Localize.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"
#include "ui/GameController.h"
#include "ui/PanelManager.h"

#include <cmath>
#include <cstdio>

ML_REGISTER_COMPONENT(ResultPanel, PanelBase);

namespace {
constexpr float kAvailabilityCheck = 5.0f;

// Rounds to hundredths by way of whole numbers: 1.236 becomes 123.6, then 124, then 1.24.
double Round2(double v) {
    return std::round(v * 100.0) / 100.0;
}
} // namespace

void ResultPanel::Reflect(eng::Fields<ResultPanel>& f) {
    f.Inherit<PanelBase>();
    f.Add("iqText", &ResultPanel::iqText);
    f.Add("messageContent", &ResultPanel::messageContent);
    f.Add("homeBtn", &ResultPanel::homeBtn);
    f.Add("watchAds", &ResultPanel::watchAds);
    f.Add("replay", &ResultPanel::replay);
    f.Add("nextLevel", &ResultPanel::nextLevel);
}

std::string ResultPanel::IQText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", Round2(value));
    std::string s = buf;
    // The format leaves two decimals, so the loop stops at the point at the latest and never eats
    // zeros of the whole part: "70.00" becomes "70." here and "70" below, while "70.50" becomes
    // "70.5".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A tiny negative value such as -0.001 rounds to negative zero, prints as "-0.00" and is
    // stripped to "-0", hence this case.
    return s == "-0" ? "0" : s;
}

void ResultPanel::Awake() {
    PanelBase::Awake();
    if (eng::Button* b = homeBtn.Get())
        b->onClick.AddListener([this] { GoToHome(); });
    if (eng::Button* b = nextLevel.Get())
        b->onClick.AddListener([this] { GoToNextLevel(); });
    if (eng::Button* b = replay.Get())
        b->onClick.AddListener([this] { OnReplay(); });
    if (eng::Button* b = watchAds.Get()) {
        b->onClick.AddListener([this] { OnWatchAds(); });
        b->interactable = AdsManager::isRewardVideoAvaiable();
    }
}

void ResultPanel::OnDestroy() {
    // Stops a count-up still in progress when the panel goes away.
    TimerHelper::KillTimer(timerID);
}

void ResultPanel::SetIQ(float value) {
    if (eng::Localize* t = iqText.Get())
        t->SetParameter("IQ", IQText(value));
}

void ResultPanel::InitData(const ParamDatas&) {
    UserData& record = StaticData::userData;
    // A gain is given just when the level played is the one right before the frontier. With
    // currentLevel at 8, level 7 starts the count-up, while a replay of level 3 shows the stored
    // IQ unchanged.
    if (record.currentLevel == StaticData::playLevel + 1)
        CalcIQ();
    else
        SetIQ(record.currentIQ);
    if (auto level = LevelManager::GetInstance()->GetLevel(StaticData::playLevel)) {
        // The sentence is read from the source data of the level's root component; the term is set
        // only if endMessage is there and is a string.
        const eng::Json* c = level->RootComponentSource(eng::TypeSlot<LevelMapBase>::type);
        if (c && c->contains("endMessage") && (*c)["endMessage"].is_string())
            if (eng::Localize* m = messageContent.Get())
                m->SetTerm((*c)["endMessage"].get<std::string>());
    }
}

void ResultPanel::CalcIQ() {
    UserData& record = StaticData::userData;
    float gain = static_cast<float>(Round2(eng::Random::Range(1.0f, 3.0f)));
    temp = record.currentIQ;
    addDistance = 0.01f;
    // The record takes the whole gain at once and the timer moves only the shown value, so leaving
    // in the middle of the count-up loses no IQ. From 70 with a gain of 2, temp climbs from 70
    // towards 72 in steps of 0.01, about 200 ticks.
    record.currentIQ += gain;
    SetIQ(temp);
    // An earlier count-up must end before its id is overwritten; otherwise two timers would both
    // advance temp and the first could no longer be stopped.
    TimerHelper::KillTimer(timerID);
    // The callback goes through a Ref and checks it on each tick, as the timer is not tied to the
    // panel by anything but its id.
    eng::Ref<ResultPanel> self(this);
    timerID = TimerHelper::SetRepeatTimer(
        [self] {
            ResultPanel* p = self.Get();
            if (!p)
                return;
            float target = StaticData::userData.currentIQ;
            // Steps while more than one step remains. The last tick shows the target itself, so
            // the rounding error built up by repeated float additions never reaches the final
            // figure.
            if (target > p->temp + p->addDistance) {
                p->SetIQ(p->temp);
                p->temp += p->addDistance;
            } else {
                TimerHelper::KillTimer(p->timerID);
                // Back to the idle value, so later KillTimer calls do not name a timer that has
                // already ended.
                p->timerID = -1;
                p->SetIQ(target);
            }
        },
        0.0001f);
}

void ResultPanel::ShowPanel(bool show, const ParamDatas& paramDatas) {
    PanelBase::ShowPanel(show, paramDatas);
    if (!show)
        return;
    if (GameAudioMgr* audio = GameAudioMgr::GetInstance()) {
        audio->PlaySound(AudioType::Result);
        audio->SetVolume(AudioType::Game, 0.1f);
    }
    FirebaseManager::FirebaseTrackEndLevel(StaticData::playLevel);
    // The rate prompt is considered only when the caller asks for it with this parameter.
    if (ParamBool(paramDatas, "checkRate"))
        showRate(StaticData::playLevel);
}

void ResultPanel::showRate(int level) {
    int a = eng::Preferences::GetInt(PrefKeys::LEVEL_CHECK_RATE, PrefKeys::LEVEL_CHECK_RATE_DEFAULT);
    // Besides the rated case, this drops levels below the first one, so the difference used below
    // is never negative. With a first level of 5 and a step of 3, the prompt is due at 5, 8, 11
    // and so on.
    if (level < a || eng::Preferences::GetInt(PrefKeys::RATED, 0) != 0)
        return;
    int b = eng::Preferences::GetInt(PrefKeys::LEVEL_RATE, PrefKeys::LEVEL_RATE_DEFAULT);
    // A step of 0 asks only at the first level; -1 divides everything, so it asks at every level.
    bool due = b == 0 ? level == a : (level - a) % b == 0;
    if (!due)
        return;
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(PanelType::RatePanel, {{"force_close", false}});
}

void ResultPanel::GoToNextLevel() {
    // Follows the record's frontier, not playLevel + 1: after a replay of level 3 with the
    // frontier at 8, this starts level 8. A value above TOTAL_LEVEL means that no unplayed level
    // is left.
    int current = StaticData::userData.currentLevel;
    if (current <= Constant::TOTAL_LEVEL) {
        GameController::StartLevel(current);
    } else if (StaticData::randomMode) {
        GameController::StartLevel(eng::Random::Range(1, Constant::TOTAL_LEVEL));
    } else if (PanelManager* pm = PanelManager::Instance()) {
        pm->ActivePanel(PanelType::CommingSoonPanel, {{"force_close", true}, {"message_type", 1}});
    }
}

void ResultPanel::OnReplay() {
    GameController::StartLevel(StaticData::playLevel);
}

void ResultPanel::GoToHome() {
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActiveHome(true);
    ShowPanel(false, {});
}

void ResultPanel::OnWatchAds() {
    // Disabled at the press so that a second one cannot ask for another advert; the periodic check
    // in Update enables it again when an advert is available.
    if (eng::Button* b = watchAds.Get())
        b->interactable = false;
    // The callback captures nothing from the panel, so the hint is added and saved even if the
    // panel has gone by then.
    AdsManager::ShowRewardVideo([] {
        StaticData::userData.AddHints(1);
        UserData::SaveUserData(StaticData::userData);
    });
}

void ResultPanel::OnBack() {
    GoToHome();
}

void ResultPanel::Update() {
    checkTime += eng::Time::deltaTime;
    if (checkTime < kAvailabilityCheck)
        return;
    checkTime = 0;
    if (eng::Button* b = watchAds.Get())
        b->interactable = AdsManager::isRewardVideoAvaiable();
}

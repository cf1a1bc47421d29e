/*
 * Takes a level from its template to its ending. CreateLevel instantiates it and resets the state
 * of the run; LevelComplete or LevelLose then sets the outcome and puts what follows on a timer.
 * Both endings share timerID, so starting one cancels the other if it is still waiting. The
 * callbacks hold an eng::Ref instead of a plain pointer, because the level may be destroyed before
 * they run.
 */
#include "core/LevelMapBase.h"

#include "core/Constant.h"
#include "core/LevelManager.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "services/GameAudioMgr.h"
#include "services/TimerHelper.h"
#include "ui/PanelManager.h"

ML_REGISTER_COMPONENT(LevelMapBase);

void LevelMapBase::Reflect(eng::Fields<LevelMapBase>& f) {
    // LevelManager::TemplateLevelID reads this key straight from the template's JSON, so a new
    // name must be changed there too.
    f.Add("levelID", &LevelMapBase::levelID);
    f.Add("hintData", &LevelMapBase::hintData);
    f.Add("endMessage", &LevelMapBase::endMessage);
}

namespace {
void ShowPanel(PanelType type, const ParamDatas& params) {
    if (PanelManager* pm = PanelManager::Instance())
        pm->ActivePanel(type, params);
}

/// Assets of levels destroyed this frame are released once they are really gone.
void UnloadAtEndOfFrame() {
    // Several levels created in one frame share a single hook.
    static bool queued = false;
    if (queued)
        return;
    queued = true;
    // Static, so the lambda can reach the id without a capture and remove its own hook after one
    // run.
    static int hook = 0;
    hook = eng::Engine::Get().AddHook(eng::Engine::Phase::EndOfFrame, [] {
        eng::Resources::UnloadUnusedAssets();
        eng::Engine::Get().RemoveHook(hook);
        queued = false;
    });
}
} // namespace

LevelMapBase* LevelMapBase::CreateLevel(const std::shared_ptr<eng::Template>& level,
                                        eng::GameObject* parent) {
    if (!level)
        return nullptr;
    // This call frees what is already unused; the queued one catches assets whose last users go
    // away during this frame.
    eng::Resources::UnloadUnusedAssets();
    UnloadAtEndOfFrame();
    eng::GameObject* obj = level->Instantiate(parent);
    if (!obj)
        return nullptr;
    // LevelManager::GetPlayLevel searches for this exact name.
    obj->name = "PlayLevel";
    obj->transform.localPosition = {0, 0, 0};
    obj->transform.localScale = {1, 1};
    auto* lvl = obj->GetComponent<LevelMapBase>();
    if (!lvl) {
        eng::Log::Error(level->File(), ": the root carries no level component");
        // Without this the unusable object would stay under the parent.
        eng::Destroy(obj);
        return nullptr;
    }
    lvl->gameState = GameState::Playing;
    lvl->usedHint_ = false;
    lvl->timerID = -1;
    return lvl;
}

void LevelMapBase::LevelComplete(bool forceShow, AudioType winSound) {
    gameState = GameState::Win;
    ParamDatas params{{"force_close", true}};
    GameAudioMgr* audio = GameAudioMgr::GetInstance();
    if (audio)
        audio->PlaySound(winSound);
    UserData& record = StaticData::userData;
    // Only a win on the frontier level moves progress. With currentLevel 9, replaying level 3
    // changes nothing; winning level 85 stores 86, which means every level is won.
    if (record.currentLevel == levelID && record.currentLevel <= Constant::TOTAL_LEVEL) {
        record.currentLevel = levelID + 1;
        UserData::SaveUserData(record);
        params["checkRate"] = true;
    } else {
        params["checkRate"] = false;
    }
    // Drops an ending still waiting, such as the restart after a loss.
    TimerHelper::KillTimer(timerID);
    eng::Ref<LevelMapBase> self(this);
    auto finish = [self, params] {
        LevelMapBase* lvl = self.Get();
        if (!lvl)
            return;
        ShowPanel(PanelType::ResultPanel, params);
        TimerHelper::KillTimer(lvl->timerID);
        eng::Destroy(lvl->gameObject);
    };
    if (forceShow) {
        finish();
        return;
    }
    std::shared_ptr<eng::AudioClip> clip = audio ? audio->GetAudioByType(winSound) : nullptr;
    // No audio manager, no clip or an empty clip gives 0, and finish then runs inside this call.
    // Callers must not count on the level still being there afterwards.
    float delay = clip ? clip->Length() : 0.0f;
    if (delay > 0)
        timerID = TimerHelper::SetTimer(finish, delay);
    else
        finish();
}

void LevelMapBase::LevelLose() {
    gameState = GameState::Lose;
    TimerHelper::KillTimer(timerID);
    eng::Ref<LevelMapBase> self(this);
    timerID = TimerHelper::SetTimer(
        [self] {
            if (LevelMapBase* lvl = self.Get())
                TimerHelper::KillTimer(lvl->timerID);
            LevelManager* lm = LevelManager::GetInstance();
            // The old level is removed first, so the new one does not join it in the container.
            lm->DestroyLevel();
            // The number comes from the shared playLevel, not from this level's levelID.
            lm->CreateLevel(StaticData::playLevel);
            ShowPanel(PanelType::GamePanel, {{"force_close", true}});
        },
        1.0f);
}

// Keeps a waiting ending from firing after the level has been removed by other means.
void LevelMapBase::OnDestroy() {
    TimerHelper::KillTimer(timerID);
}

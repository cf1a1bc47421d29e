/*
 * Turns a level number into a running level. GetLevel finds the template in the cache or loads it,
 * and LevelMapBase::CreateLevel then instantiates it under the container object. The running level
 * is not stored here: GetPlayLevel looks it up in the scene by name. Creating a level does not
 * remove the one before it, so a caller that replaces a level runs DestroyLevel first, as
 * LevelMapBase::LevelLose does.
 */
#include "core/LevelManager.h"

#include "core/Constant.h"
#include "core/LevelMapBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "services/AdsManager.h"
#include "services/FirebaseManager.h"
#include "services/TimerHelper.h"

#include <string>

namespace {
LevelManager*& Slot() {
    static LevelManager* instance = nullptr;
    return instance;
}
} // namespace

LevelManager* LevelManager::GetInstance() {
    if (!Slot())
        Slot() = new LevelManager(); // lives for the whole run
    return Slot();
}

// The timer goes first because its callback writes to levelsMap.
void LevelManager::ResetForTests() {
    LevelManager* lm = GetInstance();
    TimerHelper::KillTimer(lm->timerID);
    lm->timerID = -1;
    lm->levelsMap.clear();
    lm->levelContainer.Reset();
}

// Looked up on first use and again whenever the reference is empty; null when the scene has no
// such object.
eng::GameObject* LevelManager::Container() {
    if (!levelContainer)
        levelContainer = eng::GameObject::Find("LevelManager", true);
    return levelContainer.Get();
}

int LevelManager::TemplateLevelID(const eng::Template& t) {
    const eng::Json* c = t.RootComponentSource(eng::TypeSlot<LevelMapBase>::type);
    // The type is tested before get<int>(), so a missing or non-integer levelID gives -1 instead
    // of a JSON exception.
    if (!c || !c->contains("levelID") || !(*c)["levelID"].is_number_integer())
        return -1;
    return (*c)["levelID"].get<int>();
}

std::shared_ptr<eng::Template> LevelManager::LoadTemplate(int levelID) {
    return eng::Resources::LoadTemplate("puzzlora/Level " + std::to_string(levelID));
}

std::shared_ptr<eng::Template> LevelManager::GetLevel(int levelID) {
    if (auto it = levelsMap.find(levelID); it != levelsMap.end())
        return it->second;
    auto t = LoadTemplate(levelID);
    if (!t) {
        // A failure is not cached, so the next request for this level tries the load again.
        eng::Log::Error("Can't load puzzlora/Level", levelID);
        return nullptr;
    }
    // The key is the number inside the template, while the lookup above uses the number asked for.
    // A template is found again only when the two agree, so "Level 7" must carry levelID 7.
    levelsMap[TemplateLevelID(*t)] = t;
    return t;
}

void LevelManager::DestroyLevel() {
    eng::GameObject* c = Container();
    if (!c)
        return;
    for (auto& child : c->Children())
        eng::Destroy(child.get());
}

// Null when the container, its "PlayLevel" child or the level component is absent;
// GetLevelPlayState turns that into NonePlay.
LevelMapBase* LevelManager::GetPlayLevel() {
    eng::GameObject* c = Container();
    eng::GameObject* play = c ? c->FindChild("PlayLevel") : nullptr;
    return play ? play->GetComponent<LevelMapBase>() : nullptr;
}

GameState LevelManager::GetLevelPlayState() {
    LevelMapBase* l = GetPlayLevel();
    return l ? l->gameState : GameState::NonePlay;
}

// The adverts check and the start event come before the load, so they also happen when the level
// then cannot be built.
void LevelManager::CreateLevel(int levelID) {
    AdsManager::CheckAds();
    FirebaseManager::FirebaseTrackStartLevel(levelID);
    eng::GameObject* c = Container();
    auto t = GetLevel(levelID);
    if (!t)
        return;
    if (!c) {
        eng::Log::Error("no \"LevelManager\" object to hold level ", levelID);
        return;
    }
    LevelMapBase::CreateLevel(t, c);
}

void LevelManager::RandomLevel() {
    // The upper bound is exclusive: with 85 levels this draws 1 to 84.
    int n = eng::Random::Range(1, Constant::TOTAL_LEVEL);
    eng::GameObject* c = Container();
    auto t = GetLevel(n);
    if (t && c)
        LevelMapBase::CreateLevel(t, c);
}

void LevelManager::LoadAllLevel(std::function<void(float)> progress, std::function<void()> text,
                                std::function<void()> finish) {
    // Progress of the loader between ticks. It is shared through a pointer because the timer
    // callback has to change it from one tick to the next.
    struct Loading {
        int index = 1;
        float tempTime = 0;
        float repeatTime = 0;
    };
    auto state = std::make_shared<Loading>();
    // A float division: with a cache size of 0 this is infinity and the first tick finishes.
    state->repeatTime = Constant::LOADING_TIME / static_cast<float>(Constant::TOTAL_LEVEL_CACHE);
    // One loader at a time: a second call stops the first.
    TimerHelper::KillTimer(timerID);
    timerID = TimerHelper::SetRepeatTimer(
        [this, state, progress, text, finish] {
            // index is the next level to load, from 1. With a cache size of 0, 1 > 0 holds at
            // once, so finish runs without any call to text or progress.
            if (state->index > Constant::TOTAL_LEVEL_CACHE) {
                TimerHelper::KillTimer(timerID);
                if (finish)
                    finish();
                return;
            }
            // At most one template is loaded per tick. With a cache size of 5, repeatTime is 0.5 /
            // 5 = 0.1: the first tick only adds time, the second loads level 1, the third level 2.
            if (state->tempTime >= state->repeatTime) {
                state->tempTime = 0;
                if (auto t = LoadTemplate(state->index))
                    levelsMap[TemplateLevelID(*t)] = t;
                ++state->index;
                if (text)
                    text();
            }
            state->tempTime += 0.1f;
            if (progress)
                progress((state->tempTime + state->repeatTime * state->index) / Constant::LOADING_TIME);
        },
        0.1f);
}

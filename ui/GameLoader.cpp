/*
 * Runs start-up as a chain of callbacks and then a per-frame poll. Start puts the player record in
 * place and hands LevelManager three callbacks, which move the bar, animate the text and finally
 * begin the scene load. From then on `load_` carries the state: while it is null Update does
 * nothing, and once set it is watched until the scene is done or has failed.
 */
#include "ui/GameLoader.h"

#include "core/LevelManager.h"
#include "core/StaticData.h"
#include "core/UserData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

ML_REGISTER_COMPONENT(GameLoader);

void GameLoader::Reflect(eng::Fields<GameLoader>& f) {
    f.Add("loadingBar", &GameLoader::loadingBar);
    f.Add("loadingText", &GameLoader::loadingText);
}

void GameLoader::Start() {
    eng::RenderSystem::Get().HoldFrames(kShowAfter);
    if (eng::Image* bar = loadingBar.Get())
        bar->fillAmount = 0;
    // SetLoadingText wraps only on an exact match with "LOADING...", so the text must start from
    // this word or the dots would keep growing.
    if (eng::Text* text = loadingText.Get())
        text->text = "LOADING";
    StaticData::userData = UserData::LoadUserData();
    eng::Log::Warning("UserData: ", StaticData::userData.ToJson().dump());
    // The callbacks hold this reference instead of `this`, and each does nothing if the component
    // is gone when it runs.
    eng::Ref<GameLoader> self(this);
    LevelManager::GetInstance()->LoadAllLevel(
        [self](float p) {
            if (GameLoader* g = self.Get())
                g->SetLoadingProgress(p);
        },
        [self] {
            if (GameLoader* g = self.Get())
                g->SetLoadingText();
        },
        [self] {
            if (GameLoader* g = self.Get())
                g->BeginSceneSwitch();
        });
}

void GameLoader::SetLoadingProgress(float progress) {
    if (eng::Image* bar = loadingBar.Get())
        bar->fillAmount = progress;
}

void GameLoader::SetLoadingText() {
    eng::Text* text = loadingText.Get();
    if (!text)
        return;
    if (text->text == "LOADING...")
        text->text = "LOADING";
    else
        text->text += ".";
}

void GameLoader::BeginSceneSwitch() {
    // A repeated completion call must not start a second load.
    if (load_)
        return;
    load_ = eng::SceneManager::LoadSceneAsync("Mindloom");
    if (!load_ || load_->failed) {
        eng::Log::Error("the main scene Mindloom cannot be loaded");
        eng::RenderSystem::Get().ShowFrames();
        return;
    }
    load_->allowSceneActivation = false;
}

void GameLoader::Update() {
    // Polled once a frame: hold the new scene back until it is read, then let it in.
    if (!load_ || load_->isDone)
        return;
    if (load_->failed) {
        eng::Log::Error("the main scene Mindloom failed to load");
        eng::RenderSystem::Get().ShowFrames();
        // Dropping the operation makes later updates return early, so this failure is logged once
        // here.
        load_.reset();
        return;
    }
    // With activation held back, 0.9 counts as fully read: at 0.85 the scene still waits, at 0.9
    // it is let in.
    if (load_->progress >= 0.9f)
        load_->allowSceneActivation = true;
}

void GameLoader::OnDestroy() {
    eng::RenderSystem::Get().ShowFrames(); // the main scene's first frame is shown
}

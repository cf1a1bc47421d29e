#pragma once

#include "core/GameState.h"
#include "core/HintData.h"
#include "engine/core/Component.h"
#include "services/AudioType.h"

#include <memory>

namespace eng {
class Template;
}

/// The base of every level: its number, hint and closing sentence, and the common ending. A level
/// decides only when it is won (LevelComplete) or lost (LevelLose); what follows happens here.
class LevelMapBase : public eng::Component {
public:
    int32_t levelID = 0;
    HintData hintData;
    std::string endMessage;
    GameState gameState = GameState::Playing;
    int32_t timerID = -1;

    GameState GetGameState() const { return gameState; }
    bool UsedHint() const { return usedHint_; }
    void SetUsedHint(bool used) { usedHint_ = used; }

    /// Win flow: state Win, the win sound, progress (+ save) when this was the frontier level,
    /// then the result panel after the sound's length (at once when forceShow or no clip) and the
    /// level is destroyed.
    virtual void LevelComplete(bool forceShow, AudioType winSound);
    /// Lose flow: state Lose; after 1 s of game time the same level is built anew under the game
    /// panel.
    virtual void LevelLose();

    /// Builds an instance of `level` under `parent` as "PlayLevel", at the parent's origin with unit
    /// scale, after releasing assets nothing uses any more. Null when the template has no level.
    static LevelMapBase* CreateLevel(const std::shared_ptr<eng::Template>& level, eng::GameObject* parent);

    void OnDestroy() override;

    static void Reflect(eng::Fields<LevelMapBase>& f);

protected:
    /// Winning test of a level; the base does nothing. Levels call it from their own handlers.
    virtual void CheckLevelCondition() {}

private:
    bool usedHint_ = false;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

/// The main scene's controller: reports the home screen to analytics when it starts, and
/// publishes what scenarios and reports may read of the running game ("panel", "home",
/// "gameState", "playLevel", "record", "prefs") and the "startLevel" action.
class GameController : public eng::Component {
public:
    /// The normal start of a level: playLevel, destroy the shown level, build the new one and
    /// show the game panel over it (hiding the current panel).
    static void StartLevel(int level);

    void Start() override;
    static void Reflect(eng::Fields<GameController>&) {}
};

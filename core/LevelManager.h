#pragma once

#include "core/GameState.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>

namespace eng {
class GameObject;
class Template;
} // namespace eng
class LevelMapBase;

/// Loads level templates by number into a cache and keeps exactly one of them in the level
/// container (the scene object named "LevelManager") as the play level "PlayLevel".
class LevelManager {
public:
    static LevelManager* GetInstance();

    std::map<int32_t, std::shared_ptr<eng::Template>> levelsMap;
    eng::Ref<eng::GameObject> levelContainer;
    int32_t timerID = -1;

    /// Pre-loads templates 1..TOTAL_LEVEL_CACHE at a paced rate; `finish` runs when done (on the
    /// first tick with the shipped cache size of 0).
    void LoadAllLevel(std::function<void(float)> progress, std::function<void()> text,
                      std::function<void()> finish);
    /// Destroys every child of the level container.
    void DestroyLevel();
    /// The template of level `levelID` (cache, else "puzzlora/Level <n>"), or null after logging.
    std::shared_ptr<eng::Template> GetLevel(int levelID);
    LevelMapBase* GetPlayLevel();
    GameState GetLevelPlayState();
    /// Adverts check, analytics, then the template under the container as the play level.
    void CreateLevel(int levelID);
    /// A random level 1..TOTAL_LEVEL-1 into the container, with no other steps.
    void RandomLevel();

    /// Forgets the cache and container (tests).
    static void ResetForTests();

private:
    LevelManager() = default;
    eng::GameObject* Container();
    static std::shared_ptr<eng::Template> LoadTemplate(int levelID);
    /// Reads the root level component's levelID from a template; -1 when it has none.
    static int TemplateLevelID(const eng::Template& t);
};

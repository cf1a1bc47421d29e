#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace eng {

class GameObject;

/// What scenarios, reports and tools may ask the running game, and what they may tell it to do.
/// Subsystems publish their facts here when they start ("gameState", "panel", "home",
/// "playLevel", "record", "prefs"), so the program knows none of them. An absent fact is answered
/// as absent, never made up.
class Automation {
public:
    using Json = nlohmann::json;

    static void SetFact(const std::string& name, std::function<Json()> fact);
    static std::optional<Json> Fact(const std::string& name);

    /// Named operations with one JSON argument ("startLevel" with a number). False when unknown or
    /// refused.
    static void SetAction(const std::string& name, std::function<bool(const Json&)> action);
    static bool Run(const std::string& name, const Json& arg);
    static bool HasAction(const std::string& name);

    /// Readers of an object's visible text and on-screen centre (game-view pixels, bottom-left
    /// origin). Several modules may add one (UI, world text, sprites); the first that answers wins.
    static void AddTextReader(std::function<std::optional<std::string>(GameObject*)> reader);
    static std::optional<std::string> TextOf(GameObject* obj);
    static void AddScreenLocator(std::function<std::optional<Vec2>(GameObject*)> locator);
    static std::optional<Vec2> ScreenPointOf(GameObject* obj);
    /// World units to game-view pixels through the main camera (set by the renderer).
    static void SetWorldToScreen(std::function<std::optional<Vec2>(Vec2)> convert);
    static std::optional<Vec2> WorldToScreen(Vec2 world);
};

} // namespace eng

#pragma once

#include "engine/core/Math.h"
#include "engine/platform/InputEvent.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// What a scenario needs from the program that runs it.
struct ScenarioHost {
    std::function<void(const eng::InputEvent&)> inject;
    std::function<bool(const std::string& file)> screenshot;
};

/// A scripted run: a JSON array of steps, each starting in a new frame (see README "Scenarios").
/// Steps are checked when loaded; a malformed file never starts.
class Scenario {
public:
    enum class Status { Running, Passed, Failed };

    /// Null with `error` naming the step when the file is missing or malformed.
    static std::unique_ptr<Scenario> Load(const std::string& file, std::string& error);
    static std::unique_ptr<Scenario> Parse(const nlohmann::json& steps, std::string& error);

    /// Runs the current step's part for this frame; call once per frame before the engine steps.
    Status Tick(const ScenarioHost& host);
    /// Why the run failed: "step 3 (expect): panel is \"GamePanel\", expected \"ResultPanel\"".
    const std::string& Failure() const { return failure_; }
    size_t StepCount() const { return steps_.size(); }
    /// The level the next Tick starts, or 0 when its step is another kind.
    int PendingStartLevel() const {
        return index_ < steps_.size() && steps_[index_].kind == "startLevel"
                   ? static_cast<int>(steps_[index_].count)
                   : 0;
    }

    /// Checks an expectation object now; false with the first unmet key explained.
    static bool Check(const nlohmann::json& expect, std::string& why);

private:
    struct Target {
        enum class Kind { Path, World, Screen } kind = Kind::Path;
        std::string path;
        eng::Vec2 point;
    };
    struct Step {
        std::string kind;
        nlohmann::json raw;
        double seconds = 0;
        long count = 0;
        Target from, to;
        std::vector<eng::Vec2> points; // draw (world)
        eng::Vec2 dir;                 // swipe
        double pixels = 0;
        std::string text; // key, screenshot file
    };
    static bool ParseStep(const nlohmann::json& j, Step& s, std::string& error);
    static bool ParseTarget(const nlohmann::json& j, Target& t, std::string& error);
    bool Resolve(const Target& t, eng::Vec2& screen);
    Status Fail(const std::string& why);
    void Finish();

    std::vector<Step> steps_;
    size_t index_ = 0;
    bool started_ = false;
    double startTime_ = 0;
    long framesInStep_ = 0;
    std::vector<eng::Vec2> path_; // screen points of the running gesture
    std::string failure_;
};

#pragma once

#include <string>
#include <vector>

/// The pictures of one level on the sheet: its first frame and a frame just after its winning
/// scenario's last drag, made by running the game headless.
class SheetJob {
public:
    struct Shot {
        std::string file;
        std::string label;
    };

    /// `game` is the game binary, `work` a folder the job may fill (one data folder per run), `lang`
    /// the language the game is run in ("" for its own choice).
    SheetJob(std::string game, std::string work, std::string lang = "");

    /// Adds level `level`'s two pictures; `scenario` is its winning scenario. False (with the reason
    /// on stderr) when the game could not make a picture; the shots made so far stay.
    bool Add(int level, const std::string& scenario);
    const std::vector<Shot>& Shots() const { return shots_; }

    /// The level number of a file named "level-N-win.json", or 0.
    static int LevelOfScenario(const std::string& fileName);

private:
    /// Runs the game with `args` (no shell in between); true when it exits with 0.
    bool Run(const std::vector<std::string>& args) const;
    /// Writes `scenario` cut after its last drag, then a short wait and a screenshot to `png`.
    bool WriteMidScenario(const std::string& scenario, const std::string& out, const std::string& png) const;

    std::string game_;
    std::string work_;
    std::string lang_;
    std::vector<Shot> shots_;
};

/*
 * Makes the pictures for the sheet by running the game as a child process, twice per level. Add()
 * first has the game save an early frame, then lets WriteMidScenario() shorten the winning
 * scenario and runs the game on the result. Run() starts both processes and waits for each, so the
 * runs never overlap. Each shot is recorded as soon as its run succeeds.
 */
#include "SheetJob.h"

#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

SheetJob::SheetJob(std::string game, std::string work, std::string lang)
    : game_(std::move(game)), work_(std::move(work)), lang_(std::move(lang)) {}

// The whole name must match: "level-12-win.json" gives 12, "level-12-mid.json" gives 0.
int SheetJob::LevelOfScenario(const std::string& fileName) {
    static const std::regex pattern("level-([0-9]+)-win\\.json");
    std::smatch m;
    if (!std::regex_match(fileName, m, pattern))
        return 0;
    return std::stoi(m[1].str());
}

bool SheetJob::Run(const std::vector<std::string>& args) const {
    // A copy that owns the strings. The pointers in `argv` are taken only after the last
    // push_back, since growing the vector could move the strings.
    std::vector<std::string> all = args;
    if (!lang_.empty()) {
        all.push_back("--lang");
        all.push_back(lang_);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(game_.c_str()));
    for (const std::string& a : all)
        argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("contactsheet: fork");
        return false;
    }
    if (pid == 0) {
        // The game's own chatter would bury the sheet's progress lines.
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        execv(game_.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child without running the parent's exit
        // handlers or flushing its copied buffers, and 127 makes the parent see a failure.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return false;
    // A game killed by a signal did not exit normally and counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// For the steps wait, drag, wait, expect Win, the last move is 1 and the win is 3, so steps 0 to 3
// are kept before the wait and the screenshot are added.
bool SheetJob::WriteMidScenario(const std::string& scenario, const std::string& out,
                                const std::string& png) const {
    std::ifstream in(scenario);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json steps;
    if (!eng::ParseJsonText(text.str(), steps) || !steps.is_array()) {
        std::fprintf(stderr, "contactsheet: %s is not a scenario\n", scenario.c_str());
        return false;
    }
    // The player's last move: a drag, a stroke, a swipe or a tap.
    size_t lastDrag = steps.size();
    // `lastDrag` keeps the value steps.size() when no step is a move.
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].is_object() &&
            (steps[i].contains("drag") || steps[i].contains("draw") || steps[i].contains("swipe") ||
             steps[i].contains("tap") || steps[i].contains("release")))
            lastDrag = i;
    // Then on to the win, when the scenario waits for it: a fall or a timer may end the level
    // seconds after the move, and a level won by waiting has no move at all.
    size_t end = lastDrag;
    // Searches after the last move, or from the start when there is none. If no win is awaited,
    // `end` stays at the move.
    for (size_t i = lastDrag == steps.size() ? 0 : lastDrag + 1; i < steps.size(); ++i) {
        const nlohmann::json& e =
            steps[i].is_object() ? steps[i].value("expect", nlohmann::json()) : nlohmann::json();
        if (e.is_object() && e.value("gameState", "") == "Win") {
            end = i;
            break;
        }
    }
    // Neither a move nor an awaited win was found, which includes an empty scenario. Past this
    // point `end` is a valid index, as the inclusive loop below needs.
    if (end == steps.size()) {
        std::fprintf(stderr, "contactsheet: %s has no move\n", scenario.c_str());
        return false;
    }
    nlohmann::json cut = nlohmann::json::array();
    for (size_t i = 0; i <= end; ++i)
        cut.push_back(steps[i]);
    // Long enough for the piece to land and the ending to start, short of the result panel.
    cut.push_back({{"wait", 0.6}});
    cut.push_back({{"screenshot", png}});
    std::ofstream o(out);
    o << cut.dump(1) << "\n";
    return static_cast<bool>(o);
}

bool SheetJob::Add(int level, const std::string& scenario) {
    std::string n = std::to_string(level);
    std::string first = (fs::path(work_) / ("level-" + n + "-a.png")).string();
    std::string mid = (fs::path(work_) / ("level-" + n + "-b.png")).string();
    std::string midScenario = (fs::path(work_) / ("level-" + n + "-mid.json")).string();
    // Separate data folders keep what the first run saves from changing the second.
    std::string dataA = (fs::path(work_) / ("data-" + n + "-a")).string();
    std::string dataB = (fs::path(work_) / ("data-" + n + "-b")).string();

    // Both runs use the same size and seed, so the two pictures of a level match.
    if (!Run({"--headless", "--size", "540x960", "--seed", "7", "--offline", "--data-dir", dataA, "--level",
              n, "--frames", "50", "--screenshot", first})) {
        std::fprintf(stderr, "contactsheet: level %d: the game made no first frame\n", level);
        return false;
    }
    std::string tag = lang_.empty() ? "" : " (" + lang_ + ")";
    // Recorded before the second run, so the first picture stays on the sheet even if the rest
    // fails.
    shots_.push_back({first, "Level " + n + tag});
    if (!WriteMidScenario(scenario, midScenario, mid))
        return false;
    if (!Run({"--headless", "--size", "540x960", "--seed", "7", "--offline", "--data-dir", dataB,
              "--scenario", midScenario})) {
        std::fprintf(stderr, "contactsheet: level %d: the scenario up to its last drag failed\n", level);
        return false;
    }
    shots_.push_back({mid, "Level " + n + " solved" + tag});
    return true;
}

// Runs the game and the minimal SDL2 program side by side and prints one table of what a player
// feels: start-up, level starts, frame work and memory. Timings are read from the programs' frame
// logs (MINDLOOM_PERF_LOG) and from the clock around each process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// The driver's own environment, which Start() filters and copies for each child.
extern char** environ;
namespace fs = std::filesystem;

namespace {

// Levels 1 to 85 are visited in order. Analyse also uses this number to tell first visits from
// later starts, so it must match what WriteScenario writes.
constexpr int kLevels = 85;
// These starts go round the levels again to show whether memory keeps growing. The table's memory
// labels spell out 200, so change them together.
constexpr int kExtraStarts = 200;
constexpr int kLevelFrames = 20;
// Shared by the home screen, the long level runs and the minimal program, so their percentiles
// rest on similar numbers of frames.
constexpr int kHomeFrames = 240;
constexpr int kHeavyCandidates = 3; ///< the dearest levels of the pass, measured again at length

// Nanoseconds on the monotonic clock, which processes on the same Linux machine share. That is why
// a stamp logged by a child can be subtracted from one taken here.
long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One program's frame log. The first three fields are clock stamps in nanoseconds, with 0 meaning
// that the log had no such line.
struct Log {
    long long main = 0, display = 0, home = 0;
    struct Frame {
        // Nanoseconds spent on the frame. The two fields below are filled only from "level" lines;
        // a level of 0 marks an ordinary frame.
        long long work;
        int level;
        long rssKb;
    };
    std::vector<Frame> frames;
    long rssKb = 0;
};

// One finished child process. Differences from `spawned` are turned from nanoseconds into
// milliseconds, so a home stamp 120,000,000 after it gives 120 ms. A status of -1 means the
// process never started.
struct Run {
    long long spawned = 0, exited = 0;
    int status = -1;
    Log log;
    double WallMs() const { return (exited - spawned) / 1e6; }
    double HomeMs() const { return log.home ? (log.home - spawned) / 1e6 : 0; }
    double MainMs() const { return log.main ? (log.main - spawned) / 1e6 : 0; }
    double DisplayMs() const { return log.display ? (log.display - spawned) / 1e6 : 0; }
};

// The working folder, set by main before the first Start(). The counter below gives each run its
// own log and output file in it.
std::string tmp;
int runCount = 0;

// Reads a keyword and then the numbers that belong to it. "frame 2500000" becomes an ordinary
// frame of 2.5 ms, and "level 7 9000000 81234" a 9 ms start of level 7 with 81234 KB resident.
// Unknown words are skipped, and a file that cannot be opened gives an empty log.
Log ReadLog(const std::string& file) {
    Log log;
    std::ifstream in(file);
    std::string word;
    while (in >> word) {
        if (word == "home") {
            in >> log.home;
        } else if (word == "main") {
            in >> log.main;
        } else if (word == "display") {
            in >> log.display;
        } else if (word == "frame") {
            Log::Frame f{0, 0, 0};
            in >> f.work;
            log.frames.push_back(f);
        } else if (word == "level") {
            Log::Frame f{0, 0, 0};
            in >> f.level >> f.work >> f.rssKb;
            // A level start joins the same list as ordinary frames, because Analyse needs their
            // order to know which level a frame belongs to.
            log.frames.push_back(f);
        } else if (word == "rss") {
            in >> log.rssKb;
        }
    }
    return log;
}

// Runs one program to its end and returns its times, exit status and log. It blocks until the
// child exits, so measured programs never overlap. If the spawn fails, the status stays -1 and no
// log is read.
Run Start(const std::vector<std::string>& args, bool windowed) {
    std::string logFile = tmp + "/frames-" + std::to_string(++runCount) + ".log";
    std::string output = tmp + "/output-" + std::to_string(runCount) + ".txt";
    std::vector<std::string> env;
    // Drops an inherited log path, so the one added below is the only one, and hides DISPLAY from
    // headless runs. The lengths 18 and 8 include the equals sign, so only exactly these names
    // match.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MINDLOOM_PERF_LOG=", 18) && (windowed || std::strncmp(*e, "DISPLAY=", 8)))
            env.emplace_back(*e);
    env.push_back("MINDLOOM_PERF_LOG=" + logFile);
    // These hold pointers into `args` and `env`, so neither may change before the spawn. Both
    // lists must end in a null pointer.
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is opened first and standard error then copied from it. The other way round,
    // errors would land in the driver's own output, in the middle of the table.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Run run;
    pid_t pid = 0;
    // Taken just before the spawn, so creating and loading the process counts towards start-up.
    run.spawned = Now();
    // The program is not searched for in PATH, so the first argument must be a usable path.
    // Failure comes back as the return value.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "perf: cannot start %s\n", argv[0]);
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exited = Now();
    // A child killed by a signal gets 128 plus the signal number, as in a shell: signal 11 gives
    // 139.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.status != 0)
        std::fprintf(stderr, "perf: %s exited with %d (output in %s)\n", args[0].c_str(), run.status,
                     output.c_str());
    // Read only after the exit, since the minimal program writes its log at its very end.
    run.log = ReadLog(logFile);
    return run;
}

// Nearest-rank percentile, without interpolation; an empty list gives 0. The list is taken by
// value because it is sorted here.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Adding 0.5 rounds to the nearest index. For 240 values and p = 0.99 that is 237.11, so index
    // 237, the third largest; for four values the median is index 2, the upper of the middle two.
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}
double Median(const std::vector<double>& v) {
    return Percentile(v, 0.5);
}

/// The home screen, then each of `levels` for as many frames as the home screen gets.
std::string WriteLongLevels(const std::string& name, const std::vector<int>& levels) {
    std::string file = tmp + "/" + name + ".json";
    std::ofstream out(file);
    out << "[{\"expect\": {\"home\": true}, \"within\": 30}, {\"frames\": 10}";
    for (int l : levels)
        out << ",\n{\"startLevel\": " << l << "}, {\"frames\": " << kHomeFrames << "}";
    out << "]\n";
    return file;
}

// Without `levels` the scenario ends as soon as home is reached. With it come 240 home frames, 20
// frames in each of the 85 levels, then 200 short starts that wrap round: i = 84 starts level 85
// and i = 85 level 1 again.
std::string WriteScenario(const std::string& name, bool levels) {
    std::string file = tmp + "/" + name + ".json";
    std::ofstream out(file);
    out << "[{\"expect\": {\"home\": true}, \"within\": 30}";
    if (levels) {
        out << ",\n{\"frames\": " << kHomeFrames << "}";
        for (int l = 1; l <= kLevels; ++l)
            out << ",\n{\"startLevel\": " << l << "}, {\"frames\": " << kLevelFrames << "}";
        for (int i = 0; i < kExtraStarts; ++i)
            out << ",\n{\"startLevel\": " << (i % kLevels) + 1 << "}, {\"frames\": 2}";
    }
    out << "]\n";
    return file;
}

/// What one long run tells: home frames, each level's start and frames, memory.
struct Pass {
    std::vector<double> homeFrames;                 // ms
    std::map<int, double> start;                    // first visit, ms
    std::map<int, std::vector<double>> levelFrames; // ms
    std::vector<double> laterStarts;                // ms
    // Kilobytes read from level lines: at the 86th start, at the last start and at the very first
    // one, which stands for the home screen. A value stays 0 if the run never got that far.
    long rssAfterPass = 0, rssEnd = 0, rssHome = 0;
};

// Splits the flat frame list at its level lines. What comes before the first is start-up and home,
// the next 85 starts are first visits, and the rest are later starts.
Pass Analyse(const Log& log) {
    Pass p;
    size_t firstLevel = 0;
    while (firstLevel < log.frames.size() && !log.frames[firstLevel].level)
        ++firstLevel;
    // Keeps only the last 240 frames before the first level, which leaves start-up frames out:
    // with 300 of them, indices 60 to 299 count. The comparison keeps the unsigned subtraction
    // from wrapping when there are fewer.
    for (size_t i = firstLevel > static_cast<size_t>(kHomeFrames) ? firstLevel - kHomeFrames : 0;
         i < firstLevel; ++i)
        p.homeFrames.push_back(log.frames[i].work / 1e6);
    int starts = 0, current = 0;
    for (size_t i = firstLevel; i < log.frames.size(); ++i) {
        const Log::Frame& f = log.frames[i];
        if (f.level) {
            ++starts;
            // Counts starts, not level numbers. From the 86th start on this is 0, so the frames
            // that follow are dropped instead of being mixed into the first visit's.
            current = starts <= kLevels ? f.level : 0;
            if (starts == 1)
                p.rssHome = f.rssKb;
            if (starts <= kLevels)
                p.start[f.level] = f.work / 1e6;
            else
                p.laterStarts.push_back(f.work / 1e6);
            if (starts == kLevels + 1)
                p.rssAfterPass = f.rssKb;
            // Overwritten at each start, so the last one in the log stands.
            p.rssEnd = f.rssKb;
            // The start's own time is kept apart from the level's ordinary frames, which would
            // otherwise gain an outlier.
            continue;
        }
        if (current)
            p.levelFrames[current].push_back(f.work / 1e6);
    }
    // A list of 20 frames shrinks to 18, while one of four or fewer is left whole so that
    // something remains to take a median of.
    for (auto& [level, frames] : p.levelFrames) // the frames right after a start settle the level
        if (frames.size() > 4)
            frames.erase(frames.begin(), frames.begin() + 2);
    return p;
}

// Prints one table line. A ratio of 0 leaves its cell blank, which is how rows without a
// comparison are written. The column widths are repeated in the dashes that Header prints, so
// change both together.
void Row(const char* what, const std::string& game, const std::string& minimal, double ratio,
         const std::string& goal) {
    char r[32] = "";
    if (ratio > 0)
        std::snprintf(r, sizeof r, "%.2f", ratio);
    std::printf("| %-52s | %-30s | %-22s | %-5s | %-22s |\n", what, game.c_str(), minimal.c_str(), r,
                goal.c_str());
}

std::string Ms(double v) {
    char b[32];
    if (v < 0.1)
        std::snprintf(b, sizeof b, "%.1f us", v * 1000);
    else
        std::snprintf(b, sizeof b, v < 10 ? "%.2f ms" : "%.1f ms", v);
    return b;
}
std::string Mb(long kb) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f MB", kb / 1024.0);
    return b;
}
const char* Met(bool ok) {
    return ok ? "met" : "NOT met";
}

} // namespace

// Measures start-up first, then the long passes, and prints once the measuring is over. Wrong
// usage returns 2 and a failed long pass returns 1; a goal that is not met shows up only in the
// table.
int main(int argc, char** argv) {
    std::string game, minimal;
    int repeats = 5;
    bool perLevel = false, startupOnly = false;
    // An option that lacks its value falls through to the usage message. A repeat count that is
    // not a number reads as 0 and is raised to 1.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else if (a == "--minimal" && i + 1 < argc)
            minimal = argv[++i];
        else if (a == "--repeats" && i + 1 < argc)
            repeats = std::max(1, std::atoi(argv[++i]));
        else if (a == "--levels")
            perLevel = true;
        else if (a == "--startup")
            startupOnly = true;
        else {
            std::fprintf(
                stderr,
                "usage: perf_driver --game PATH --minimal PATH [--repeats N] [--levels] [--startup]\n");
            return 2;
        }
    }
    // The display is needed even with --startup, because those rows include windowed runs too.
    if (game.empty() || minimal.empty() || !std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "perf: needs --game, --minimal and a DISPLAY (tools/perf/perf.sh starts Xvfb)\n");
        return 2;
    }
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/mindloom-perf-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    tmp = pattern;
    std::string data = tmp + "/data";
    fs::create_directories(data);
    // A first launch goes straight into level 1; every measured run is a later launch.
    Start({game, "--headless", "--offline", "--frames", "3", "--data-dir", data}, false);
    std::string homeOnly = WriteScenario("home", false);
    std::string full = WriteScenario("levels", true);
    std::vector<std::string> hl = {"--headless", "--seed", "1", "--data-dir", data};
    // Gives each measured game run the same data folder and seed, so runs differ only in `extra`
    // and the mode. `windowed` decides both the flag passed here and whether Start() lets DISPLAY
    // through.
    auto Game = [&](std::vector<std::string> extra, bool windowed) {
        // --offline: the measured runs never reach outside the machine.
        std::vector<std::string> args = {game, "--data-dir", data, "--seed", "1", "--offline"};
        if (!windowed)
            args.push_back("--headless");
        args.insert(args.end(), extra.begin(), extra.end());
        return Start(args, windowed);
    };
    // Without extra arguments the minimal program presents a single frame and exits.
    auto Minimal = [&](std::vector<std::string> extra, bool windowed) {
        std::vector<std::string> args = {minimal};
        if (!windowed)
            args.push_back("--headless");
        args.insert(args.end(), extra.begin(), extra.end());
        return Start(args, windowed);
    };

    // Progress goes to standard error, which leaves standard output to the table alone.
    std::fprintf(stderr, "perf: cold starts (%d of each)...\n", repeats);
    // Each pair runs back to back, so a busy moment of the machine weighs on both sides alike.
    std::vector<double> gHeadWalls, mHeadWalls, gWinWalls, mWinWalls, gHeadHomes, mHeadHomes, gWinHomes,
        mWinHomes;
    // Where start-up goes: the program's code reached, the display ready, the home screen (or the
    // minimal program's first present).
    struct Phases {
        std::vector<double> main, display;
        void Add(const Run& r) {
            main.push_back(r.MainMs());
            display.push_back(r.DisplayMs());
        }
        // The home median is passed in because the caller already has it from its own list.
        std::string Text(double home) const {
            return Ms(Median(main)) + " / " + Ms(Median(display)) + " / " + Ms(home);
        }
    } gHeadPhases, mHeadPhases, gWinPhases, mWinPhases;
    // One run of the minimal program supplies both its whole-process time and its first present.
    // The game needs two: one frame for the whole process, and the home scenario for the moment
    // home is ready.
    for (int i = 0; i < repeats; ++i) {
        gHeadWalls.push_back(Game({"--frames", "1"}, false).WallMs());
        Run m = Minimal({}, false);
        mHeadWalls.push_back(m.WallMs());
        mHeadHomes.push_back(m.HomeMs());
        mHeadPhases.Add(m);
        gWinWalls.push_back(Game({"--frames", "1"}, true).WallMs());
        m = Minimal({}, true);
        mWinWalls.push_back(m.WallMs());
        mWinHomes.push_back(m.HomeMs());
        mWinPhases.Add(m);
        Run g = Game({"--scenario", homeOnly}, false);
        gHeadHomes.push_back(g.HomeMs());
        gHeadPhases.Add(g);
        g = Game({"--scenario", homeOnly}, true);
        gWinHomes.push_back(g.HomeMs());
        gWinPhases.Add(g);
    }
    double gHeadWall = Median(gHeadWalls), mHeadWall = Median(mHeadWalls), gWinWall = Median(gWinWalls),
           mWinWall = Median(mWinWalls), gHeadHome = Median(gHeadHomes), mHeadHome = Median(mHeadHomes),
           gWinHome = Median(gWinHomes), mWinHome = Median(mWinHomes);

    // --startup: only the start-up rows, for trying a change to start-up quickly.
    auto StartupRows = [&] {
        // Whole-process times carry no goal. The home rows do: 120 ms against 90 ms is a ratio of
        // 1.33 and meets 1.5.
        Row("headless, whole process --frames 1", Ms(gHeadWall), Ms(mHeadWall), gHeadWall / mHeadWall, "");
        Row("windowed, whole process --frames 1", Ms(gWinWall), Ms(mWinWall), gWinWall / mWinWall, "");
        Row("headless, process start to home interactive", Ms(gHeadHome), Ms(mHeadHome) + " 1st present",
            gHeadHome / mHeadHome, std::string("<= 1.5x: ") + Met(gHeadHome <= 1.5 * mHeadHome));
        Row("windowed, process start to home interactive", Ms(gWinHome), Ms(mWinHome) + " 1st present",
            gWinHome / mWinHome, std::string("<= 1.5x: ") + Met(gWinHome <= 1.5 * mWinHome));
        Row("headless start-up: main / display / home", gHeadPhases.Text(gHeadHome),
            mHeadPhases.Text(mHeadHome), 0, "");
        Row("windowed start-up: main / display / home", gWinPhases.Text(gWinHome), mWinPhases.Text(mWinHome),
            0, "");
    };
    auto Header = [&] {
        std::printf("\nMindloom against the minimal SDL2 program (medians of %d runs for start-up; %s)\n\n",
                    repeats,
                    std::getenv("MINDLOOM_PERF_XVFB") ? "windowed under Xvfb" : "windowed on DISPLAY");
        Row("measured", "Mindloom", "minimal SDL2 program", 0, "goal");
        std::printf(
            "|------------------------------------------------------|--------------------------------|--"
            "----------------------|-------|------------------------|\n");
    };
    if (startupOnly) {
        Header();
        StartupRows();
        // With an error code passed in, a folder that cannot be removed does not throw after the
        // table has been printed.
        std::error_code ec;
        fs::remove_all(tmp, ec);
        return 0;
    }

    std::fprintf(stderr, "perf: windowed pass over every level and %d more starts...\n", kExtraStarts);
    Run win = Game({"--scenario", full}, true);
    std::fprintf(stderr, "perf: headless pass...\n");
    Run head = Game({"--scenario", full}, false);
    std::fprintf(stderr, "perf: minimal program, %d windowed frames...\n", kHomeFrames);
    // Three references: windowed for frame work and memory, headless for memory, and windowed with
    // the covering picture for the cost of filling the screen once.
    Run ref = Minimal({"--frames", std::to_string(kHomeFrames)}, true);
    Run refHead = Minimal({"--frames", std::to_string(kHomeFrames)}, false);
    Run covered = Minimal({"--frames", std::to_string(kHomeFrames), "--cover"}, true);
    Pass w = Analyse(win.log), h = Analyse(head.log);
    std::vector<double> refFrames;
    for (size_t i = 1; i < ref.log.frames.size(); ++i) // the first present opens the window
        refFrames.push_back(ref.log.frames[i].work / 1e6);
    double refP50 = Median(refFrames), refP99 = Percentile(refFrames, 0.99);
    std::vector<double> coverFrames;
    for (size_t i = 1; i < covered.log.frames.size(); ++i)
        coverFrames.push_back(covered.log.frames[i].work / 1e6);
    double coverP50 = Median(coverFrames);

    // A level's 20 frames in the pass are a third of a second: a busy moment of the machine can
    // make any level look dearest. The dearest few are played again for as long as the home screen.
    std::vector<std::pair<double, int>> byCost;
    // Ranked by median, so a single slow frame does not make a level look dear.
    for (auto& [level, frames] : w.levelFrames)
        byCost.push_back({Median(frames), level});
    // Reverse iterators sort the dearest level to the front; equal costs put the higher level
    // number first.
    std::sort(byCost.rbegin(), byCost.rend());
    std::vector<int> candidates;
    for (size_t i = 0; i < byCost.size() && i < size_t(kHeavyCandidates); ++i)
        candidates.push_back(byCost[i].second);
    std::fprintf(stderr, "perf: the %zu dearest levels again, %d frames each...\n", candidates.size(),
                 kHomeFrames);
    // This scenario starts only the few candidates, well below 85, so Analyse treats them all as
    // first visits and keeps their frames.
    Run longRun = Game({"--scenario", WriteLongLevels("heavy", candidates)}, true);
    Pass heavyPass = Analyse(longRun.log);
    int heaviest = 0;
    double heaviestP50 = 0;
    // The long run alone decides which level is heaviest; the order from the short pass no longer
    // counts. A candidate without frames has a median of 0 and cannot win, and if none has any,
    // the level stays 0.
    for (int level : candidates)
        if (Median(heavyPass.levelFrames[level]) > heaviestP50) {
            heaviestP50 = Median(heavyPass.levelFrames[level]);
            heaviest = level;
        }
    // Gives level 0 and time 0 for an empty map. The map runs in level order and the comparison is
    // strict, so a tie keeps the lower level.
    auto Worst = [](const std::map<int, double>& m) {
        std::pair<int, double> worst{0, 0};
        for (auto [l, v] : m)
            if (v > worst.second)
                worst = {l, v};
        return worst;
    };
    std::vector<double> wStarts, hStarts;
    for (auto [l, v] : w.start)
        wStarts.push_back(v);
    for (auto [l, v] : h.start)
        hStarts.push_back(v);
    auto [wWorstLevel, wWorst] = Worst(w.start);
    auto [hWorstLevel, hWorst] = Worst(h.start);
    double laterWorst =
        w.laterStarts.empty() ? 0 : *std::max_element(w.laterStarts.begin(), w.laterStarts.end());

    Header();
    StartupRows();
    double homeP50 = Median(w.homeFrames), homeP99 = Percentile(w.homeFrames, 0.99);
    Row("windowed frame work, home screen, p50", Ms(homeP50), Ms(refP50), homeP50 / refP50,
        std::string("<= 1.5x: ") + Met(homeP50 <= 1.5 * refP50));
    Row("windowed frame work, home screen, p99", Ms(homeP99), Ms(refP99), homeP99 / refP99, "");
    std::string heavy = "windowed frame work, heaviest level (" + std::to_string(heaviest) + "), p50";
    Row(heavy.c_str(), Ms(heaviestP50), Ms(refP50), heaviestP50 / refP50,
        std::string("<= 1.5x: ") + Met(heaviestP50 <= 1.5 * refP50));
    double heavyP99 = Percentile(heavyPass.levelFrames[heaviest], 0.99);
    heavy = "windowed frame work, heaviest level (" + std::to_string(heaviest) + "), p99";
    Row(heavy.c_str(), Ms(heavyP99), Ms(refP99), heavyP99 / refP99, "");
    // Not goals: against the minimal program blending one filtered picture over its whole window,
    // what the driver takes to cover the screen once. The game's screens cover it about once.
    Row("home p50, against the minimal covering once", Ms(homeP50), Ms(coverP50), homeP50 / coverP50, "");
    Row("heaviest level p50, against the minimal covering once", Ms(heaviestP50), Ms(coverP50),
        heaviestP50 / coverP50, "");
    // Taking each level's median first gives the levels equal weight, however many frames each one
    // logged.
    std::vector<double> headFrames;
    for (auto& [l, v] : h.levelFrames)
        headFrames.push_back(Median(v));
    Row("headless frame work, levels, median of medians", Ms(Median(headFrames)), "", 0, "");
    // The goal is judged on the worst level, not the median: one start above 16.7 ms, a frame at
    // 60 a second, is enough to miss it.
    Row("level start + its first frame, windowed, 1st visit",
        "median " + Ms(Median(wStarts)) + ", worst " + Ms(wWorst) + " (" + std::to_string(wWorstLevel) + ")",
        "one frame = 16.7 ms", 0, std::string("all <= 16.7 ms: ") + Met(wWorst <= 16.7));
    Row("level start + its first frame, windowed, later",
        "median " + Ms(Median(w.laterStarts)) + ", worst " + Ms(laterWorst), "one frame = 16.7 ms", 0, "");
    Row("level start + its first frame, headless, 1st visit",
        "median " + Ms(Median(hStarts)) + ", worst " + Ms(hWorst) + " (" + std::to_string(hWorstLevel) + ")",
        "", 0, "");
    // Only growth after the full pass is judged, so what the first visits load is not held against
    // the game. From 90000 KB to 91500 KB is 1500 KB, below the limit of 2048.
    Row("windowed memory: home -> one pass -> 200 more starts",
        Mb(w.rssHome) + " -> " + Mb(w.rssAfterPass) + " -> " + Mb(w.rssEnd), Mb(ref.log.rssKb),
        ref.log.rssKb ? static_cast<double>(w.rssEnd) / ref.log.rssKb : 0,
        std::string("+< 2 MB: ") + Mb(w.rssEnd - w.rssAfterPass) + " " +
            Met(w.rssEnd - w.rssAfterPass < 2048));
    Row("headless memory: home -> one pass -> 200 more starts",
        Mb(h.rssHome) + " -> " + Mb(h.rssAfterPass) + " -> " + Mb(h.rssEnd), Mb(refHead.log.rssKb),
        refHead.log.rssKb ? static_cast<double>(h.rssEnd) / refHead.log.rssKb : 0,
        std::string("+< 2 MB: ") + Mb(h.rssEnd - h.rssAfterPass) + " " +
            Met(h.rssEnd - h.rssAfterPass < 2048));

    if (perLevel) {
        std::printf("\n| level | start windowed | frame p50 windowed | frame p99 windowed | start headless | "
                    "frame p50 headless |\n");
        std::printf("|------:|---------------:|-------------------:|-------------------:|---------------:|---"
                    "----------------:|\n");
        // Indexing a map creates missing entries, so a level that was never reached still gets its
        // row, filled with zeros.
        for (int l = 1; l <= kLevels; ++l)
            std::printf("| %5d | %11.2f ms | %15.3f ms | %15.3f ms | %11.2f ms | %15.3f ms |\n", l,
                        w.start[l], Median(w.levelFrames[l]), Percentile(w.levelFrames[l], 0.99), h.start[l],
                        Median(h.levelFrames[l]));
    }
    std::error_code ec;
    // The folder is kept when a long run failed, because the message from Start() points to an
    // output file inside it.
    if (win.status == 0 && head.status == 0 && longRun.status == 0)
        fs::remove_all(tmp, ec);
    return win.status == 0 && head.status == 0 ? 0 : 1;
}

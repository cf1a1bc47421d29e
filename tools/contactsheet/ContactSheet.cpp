// contactsheet: runs the game headless for every level that has a winning scenario and tiles its
// first frame and a frame after its last move into one PNG.
//
//   contactsheet --game build/mindloom --scenarios tests/scenarios/levels --out sheet.png
//                [--columns 8] [--levels 1,2,9] [--work DIR]
#include "SheetJob.h"

#include "engine/core/Log.h"
#include "engine/platform/RenderDevice.h"
#include "engine/platform/TextStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The default paths are relative to the current directory. An empty `work` means a temporary
// folder, and empty `levels` means every level with a winning scenario.
struct Options {
    std::string game = "build/mindloom";
    std::string scenarios = "tests/scenarios/levels";
    std::string out = "contactsheet.png";
    std::string work;
    int columns = 8;
    std::set<int> levels;
    /// Language of the pictures; the game's own choice when empty.
    std::string lang;
};

// Exit code 2 marks a wrong command line, as opposed to 1 for a failed run.
int Usage() {
    std::fprintf(stderr, "usage: contactsheet [--game BIN] [--scenarios DIR] [--out FILE.png] [--columns N]\n"
                         "                    [--levels 1,2,9] [--work DIR] [--lang CODE]\n");
    return 2;
}

// Reads a comma-separated list into a set, so repeats collapse. "1,2,9" gives three levels, while
// "3x", "0" and "1,,2" are refused. On a refusal `out` may already hold the items before the bad
// one.
bool ParseLevels(const std::string& text, std::set<int>& out) {
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        char* end = nullptr;
        long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || v < 1)
            return false;
        out.insert(static_cast<int>(v));
    }
    return true;
}

/// Tiles `shots` (portrait pictures) `columns` wide into a 9:16 sheet and writes it to `out`.
bool Tile(const std::vector<SheetJob::Shot>& shots, int columns, const std::string& out) {
    constexpr int kTileW = 270, kTileH = 480, kLabel = 34;
    // Rounds up, so a partly filled last row still counts: 17 shots in 8 columns make 3 rows.
    int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    int width = columns * kTileW;
    // The output must be 9:16 for the device's game view to cover all of it.
    int height = std::max(rows * (kTileH + kLabel), (width * 16 + 8) / 9);
    // Recomputed because the rows may have forced a greater height. Eight columns give 2160 wide
    // and 3840 high; 8 rows need 4112, which widens the sheet to 2313 and leaves a blank strip on
    // the right.
    width = (height * 9 + 15) / 16;
    auto device = eng::RenderDevice::CreateOffscreen(width, height, false);
    if (!device)
        return false;
    device->BeginFrame({0.16f, 0.15f, 0.22f, 1});
    eng::TextStyle label;
    label.size = 22;
    label.bold = true;
    label.color = {1, 1, 1, 1};
    for (size_t i = 0; i < shots.size(); ++i) {
        // Shots fill the grid left to right, then downwards. `top` is the upper edge of the cell;
        // `i / columns` stays below `rows`, so the unsigned subtraction cannot wrap.
        float x = static_cast<float>((i % columns) * kTileW);
        float top = static_cast<float>(height - (i / columns) * (kTileH + kLabel)); // y is up
        eng::Texture picture = device->LoadTexture(shots[i].file);
        // A picture that does not load becomes a dark red block, so the other tiles keep their
        // places and the gap is visible.
        if (picture)
            device->DrawTexture(picture, {x + 4, top - kLabel - kTileH + 4, kTileW - 8.0f, kTileH - 8.0f});
        else
            device->FillRect({x + 4, top - kLabel - kTileH + 4, kTileW - 8.0f, kTileH - 8.0f},
                             {0.5f, 0.1f, 0.1f, 1});
        if (eng::Texture t = device->MakeText(shots[i].label, label))
            device->DrawTexture(
                t, {x + 10, top - kLabel + 4, static_cast<float>(t.Width()), static_cast<float>(t.Height())});
    }
    device->EndFrame();
    return device->SaveScreenshot(out);
}

} // namespace

// Parses the options, collects the scenarios, has SheetJob make the pictures and tiles them. The
// exit code is 0 only when the sheet was written and every level gave both of its pictures.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value. When there is none it returns false,
        // so the chain below falls through to Usage().
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc)
                return false;
            dst = argv[++i];
            return true;
        };
        std::string v;
        // The conditions store the values themselves, which is why most branches are empty.
        if (a == "--game" && value(o.game)) {
        } else if (a == "--scenarios" && value(o.scenarios)) {
        } else if (a == "--out" && value(o.out)) {
        } else if (a == "--work" && value(o.work)) {
        } else if (a == "--columns" && value(v)) {
            // atoi gives 0 for text that is no number, so the check below refuses that too.
            o.columns = std::atoi(v.c_str());
            if (o.columns < 1)
                return Usage();
        } else if (a == "--lang" && value(o.lang)) {
        } else if (a == "--levels" && value(v)) {
            if (!ParseLevels(v, o.levels))
                return Usage();
        } else {
            return Usage();
        }
    }
    eng::Log::SetEcho(true);
    // No window and no sound device are needed to tile pictures.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The last argument 0, in both calls, keeps a driver already set in the environment. The game
    // processes started later inherit these settings.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // Ordered by level number, so the sheet does not depend on the order in which the directory is
    // listed.
    std::map<int, std::string> scenarios;
    std::error_code ec;
    // With `ec` a folder that cannot be opened gives an empty loop instead of an exception, and is
    // reported below.
    for (const auto& entry : fs::directory_iterator(o.scenarios, ec)) {
        int level = SheetJob::LevelOfScenario(entry.path().filename().string());
        if (level > 0 && (o.levels.empty() || o.levels.count(level)))
            scenarios[level] = entry.path().string();
    }
    if (ec || scenarios.empty()) {
        std::fprintf(stderr, "contactsheet: no winning scenarios in %s\n", o.scenarios.c_str());
        return 1;
    }
    bool ownWork = o.work.empty();
    if (ownWork) {
        std::string tmpl = (fs::temp_directory_path() / "mindloom-sheet.XXXXXX").string();
        // mkdtemp replaces the X's in place, so `tmpl` then holds the real folder name.
        if (!mkdtemp(tmpl.data())) {
            std::perror("contactsheet: mkdtemp");
            return 1;
        }
        o.work = tmpl;
    } else {
        fs::create_directories(o.work, ec);
    }

    SheetJob job(o.game, o.work, o.lang);
    int failed = 0;
    for (const auto& [level, file] : scenarios) {
        std::fprintf(stderr, "contactsheet: level %d\n", level);
        failed += job.Add(level, file) ? 0 : 1;
    }
    // Levels that failed do not stop the sheet; it is tiled from whatever shots exist.
    bool ok = !job.Shots().empty() && Tile(job.Shots(), o.columns, o.out);
    // Only after tiling, which still loads the pictures from this folder. A folder given with
    // --work is kept.
    if (ownWork)
        fs::remove_all(o.work, ec);
    if (!ok) {
        std::fprintf(stderr, "contactsheet: could not write %s\n", o.out.c_str());
        return 1;
    }
    std::fprintf(stderr, "contactsheet: %s: %zu pictures, %d level(s) incomplete\n", o.out.c_str(),
                 job.Shots().size(), failed);
    return failed ? 1 : 0;
}

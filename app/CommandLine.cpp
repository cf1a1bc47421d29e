/*
 * Turns the argument list into an Options record, one argument at a time, and holds the help text.
 * Plain switches set a flag, the others take the next argument as their value, and numbers go
 * through ParseNumber, which checks form and range together. The first bad argument stops the
 * parse with a message in error, and an option given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace {
// Far beyond any run; `long` is 32 bits on some targets (WebAssembly).
constexpr long kMaxFrames =
    static_cast<long>(std::min<long long>(1LL << 40, std::numeric_limits<long>::max()));
// The whole string must be the number: from_chars stops at the first foreign character, so for 12x
// p falls short of end and the call fails, as it does for an empty string, a leading space or a
// value too large for N. The range, both ends included, is tested after out is written, so on
// false out may already hold the rejected number.
template <class N> bool ParseNumber(const char* s, N& out, N min, N max) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end && out >= min && out <= max;
}
} // namespace

const char* Usage() {
    return "usage: mindloom [options]\n"
           "  --data-dir DIR      where the record, preferences and logs live\n"
           "                      (default $XDG_DATA_HOME/mindloom or ~/.local/share/mindloom)\n"
           "  --headless          no window or sound device; fixed 1/60 s frames\n"
           "  --size WxH          view size in pixels (default 540x960, headless 1080x1920)\n"
           "  --seed N            seed every random draw, for repeatable runs\n"
           "  --lang CODE         language: en, es, fr, de, pt, ru, it, tr, pl, ja, ko, zh\n"
           "  --level N           after start-up, play level N\n"
           "  --scenario FILE     run the scripted steps of FILE, exit 0 when all expectations hold\n"
           "  --frames N          quit after N frames\n"
           "  --scene NAME        start in assets/scenes/NAME.json (sandboxes, tools)\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --report FILE       write the game's state as JSON at exit\n"
           "  --offline           behave as if the network were unreachable\n"
           "  --online            behave as if a network were up (loopback services stand in)\n"
           "  --validate          load every asset, print each error, exit 1 if there is one\n"
           "  --fullscreen        start fullscreen (F11 or Alt+Enter toggles)\n"
           "  --version           print the version\n"
           "  --help              print this text\n";
}

// Options read before a bad argument stay set in o, so on false o is only partly filled.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i on to the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like: --lang --headless sets lang to --headless.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--online") {
            o.online = true;
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v))
                return false;
            o.dataDir = v;
        } else if (a == "--size") {
            if (!value(v))
                return false;
            std::string s = v;
            // Splits at the first x: 1080x1920 gives 1080 and 1920. Without an x, or with nothing
            // on one side of it, the size is refused.
            size_t x = s.find('x');
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.width, 16, 16384) ||
                !ParseNumber(s.substr(x + 1).c_str(), o.height, 16, 16384)) {
                error = "--size wants WxH, such as 1080x1920";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v))
                return false;
            // seed is optional, so the number goes through a plain variable first. A minus sign is
            // refused, as from_chars accepts none for unsigned types.
            unsigned long long n = 0;
            if (!ParseNumber(v, n, 0ULL, ~0ULL)) {
                error = "--seed wants a whole number";
                return false;
            }
            o.seed = n;
        } else if (a == "--lang") {
            if (!value(v))
                return false;
            o.lang = v;
        } else if (a == "--level") {
            if (!value(v))
                return false;
            if (!ParseNumber(v, o.level, 1, 1000)) {
                error = "--level wants a level number";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            // Zero is refused because it stands for no limit in Options. Both bounds are long like
            // o.frames, so that N is deduced as one type.
            if (!ParseNumber(v, o.frames, 1L, kMaxFrames)) {
                error = "--frames wants a positive number";
                return false;
            }
        } else if (a == "--scenario") {
            if (!value(v))
                return false;
            o.scenario = v;
        } else if (a == "--scene") {
            if (!value(v))
                return false;
            o.scene = v;
        } else if (a == "--screenshot") {
            if (!value(v))
                return false;
            o.screenshot = v;
        } else if (a == "--report") {
            if (!value(v))
                return false;
            o.report = v;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

#pragma once

#include <optional>
#include <string>

/// The program's options. Every one is optional.
struct Options {
    std::string dataDir;
    bool headless = false;
    int width = 0, height = 0; ///< 0: 540x960 windowed, 1080x1920 headless
    std::optional<unsigned long long> seed;
    std::string lang;
    int level = 0;
    std::string scenario;
    std::string scene; ///< start scene; empty: the game's loading scene
    long frames = 0;   ///< 0: no limit
    std::string screenshot;
    std::string report;
    bool offline = false;
    bool online = false;
    bool validate = false;
    bool fullscreen = false;
    bool version = false;
    bool help = false;
};

/// Parses argv. On a bad or unknown option returns false with `error` set.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
const char* Usage();

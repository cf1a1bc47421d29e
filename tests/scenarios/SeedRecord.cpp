// Writes a player record and stored preferences into a data folder before a scenario runs, so a
// scenario can start from any point of a player's progress.
//
//   scenario_seed DIR [record.<member>=<value>]... [prefs.<key>=<int or text>]...
//
// Record members: currentLevel, hintCount (integers), currentIQ (number), musicIsOn, soundIsOn,
// vibrateIsOn (true/false). Unnamed members keep the values of a new record.

#include "core/UserData.h"
#include "engine/core/Application.h"
#include "engine/storage/Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
bool ParseInt(const std::string& s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseBool(const std::string& s, bool& out) {
    if (s != "true" && s != "false")
        return false;
    out = s == "true";
    return true;
}

bool SetMember(UserData& u, const std::string& key, const std::string& value) {
    if (key == "currentLevel")
        return ParseInt(value, u.currentLevel);
    if (key == "hintCount")
        return ParseInt(value, u.hintCount);
    if (key == "currentIQ") {
        char* end = nullptr;
        u.currentIQ = std::strtof(value.c_str(), &end);
        return !value.empty() && !*end;
    }
    if (key == "musicIsOn")
        return ParseBool(value, u.musicIsOn);
    if (key == "soundIsOn")
        return ParseBool(value, u.soundIsOn);
    if (key == "vibrateIsOn")
        return ParseBool(value, u.vibrateIsOn);
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scenario_seed DIR [record.member=value]... [prefs.key=value]...\n");
        return 2;
    }
    eng::Application::SetPersistentDataPath(argv[1]);
    UserData record = UserData::CreateNewUserData();
    bool writeRecord = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        size_t dot = arg.find('.'), eq = arg.find('=');
        if (dot == std::string::npos || eq == std::string::npos || eq < dot) {
            std::fprintf(stderr, "scenario_seed: cannot read %s\n", argv[i]);
            return 2;
        }
        std::string scope = arg.substr(0, dot), key = arg.substr(dot + 1, eq - dot - 1),
                    value = arg.substr(eq + 1);
        int n = 0;
        if (scope == "record" && SetMember(record, key, value)) {
            writeRecord = true;
        } else if (scope == "prefs") {
            if (!(ParseInt(value, n) ? eng::Preferences::SetInt(key, n)
                                     : eng::Preferences::SetString(key, value)))
                return 1;
        } else {
            std::fprintf(stderr, "scenario_seed: cannot apply %s\n", argv[i]);
            return 2;
        }
    }
    if (writeRecord && !UserData::SaveUserData(record))
        return 1;
    return 0;
}

/*
 * Gathers engine time, six automation facts and the logged errors into one JSON object and writes
 * it as indented text.
 */
#include "app/Report.h"

#include "engine/core/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <fstream>

nlohmann::json BuildReport() {
    nlohmann::json r;
    r["frame"] = eng::Time::frameCount;
    r["time"] = eng::Time::time;
    r["timeScale"] = eng::Time::timeScale;
    for (const char* k : {"playLevel", "gameState", "panel", "home", "record", "prefs"}) {
        auto f = eng::Automation::Fact(k);
        r[k] = f ? *f : nlohmann::json();
    }
    r["errors"] = eng::Log::Errors();
    return r;
}

bool WriteReport(const std::string& file) {
    std::ofstream out(file, std::ios::trunc);
    out << BuildReport().dump(2) << "\n";
    // A failed open leaves the stream in a failed state, which the write keeps, so it is noticed
    // here too.
    if (!out) {
        eng::Log::Error("could not write the report ", file);
        return false;
    }
    return true;
}

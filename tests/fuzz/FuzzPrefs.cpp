// The preferences file as found at start: any bytes load, and what is kept saves and loads again.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
const std::string& Folder() {
    static const std::string folder = [] {
        char name[] = "/tmp/mindloom-fuzz-prefs-XXXXXX";
        return std::string(::mkdtemp(name) ? name : "/tmp");
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Log::SetEcho(false);
    eng::Application::SetPersistentDataPath(Folder());
    const std::string path = Folder() + "/prefs.json";
    ::unlink((path + ".bad").c_str());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    eng::Preferences::Reload();
    nlohmann::json loaded = eng::Preferences::ToJson();
    // Writing goes through the same validation; the next start must see the same values.
    eng::Preferences::SetInt("fuzzProbe", 1);
    eng::Preferences::DeleteKey("fuzzProbe");
    eng::Preferences::Reload();
    if (eng::Preferences::ToJson() != loaded)
        std::abort();
    return 0;
}

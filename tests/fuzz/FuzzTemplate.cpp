// Template text as the resource loader reads it: parse, compile and, when it compiles, instantiate.
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Log::SetEcho(false);
    eng::Log::ClearErrors();
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto t = eng::Template::Parse(text, "fuzz/Level.json")) {
        t->Instantiate();
        eng::World::Get().Clear();
    }
    return 0;
}

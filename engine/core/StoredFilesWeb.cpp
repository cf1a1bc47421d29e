#include "engine/core/StoredFiles.h"

#include <emscripten/emscripten.h>

namespace eng {

void StoredFiles::Written() {
    // The page serializes its writes to the browser's storage and runs one more after a busy one.
    EM_ASM({
        if (Module["storeDataFolder"])
            Module["storeDataFolder"]();
    });
}

} // namespace eng

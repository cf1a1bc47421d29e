#include "engine/core/StoredFiles.h"

namespace eng {

void StoredFiles::Written() {
    // The disk already holds what was written; the sync of the save itself made it durable.
}

} // namespace eng

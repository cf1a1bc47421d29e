#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace eng {

/// Reads and parses scene files, and every template they nest, on a worker thread while the
/// program starts (the display and fonts take far longer), so loading a scene later finds its
/// JSON parsed. Anything it could not read or parse is left to the normal load, which reports it.
/// Where there are no threads it does nothing.
class JsonPrefetch {
public:
    /// Starts on `files` (paths under the resource root, such as "scenes/Loading.json"); a second
    /// start while one runs is ignored. Main thread.
    static void Start(std::vector<std::string> files);
    /// The parsed JSON of `file` if the prefetch has it, waiting for it while the worker reads it;
    /// none for a file it has not begun (the caller reads that one itself, and the worker skips
    /// it). Each file is handed out once. Main thread.
    static std::optional<nlohmann::json> Take(const std::string& file);
    /// Waits for the worker and forgets whatever was not taken.
    static void Stop();
};

} // namespace eng

#include "engine/core/JsonPrefetch.h"

#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace eng {

namespace {

struct PrefetchState {
    std::mutex mutex;
    std::condition_variable ready;
    std::set<std::string> known;                              ///< found so far, read or not
    std::map<std::string, std::optional<nlohmann::json>> got; ///< read: the JSON, or none
    std::set<std::string> claimed; ///< asked for before the worker began them: read by the caller
    std::string reading;           ///< the file the worker is at
    bool done = true;
    std::thread worker;

    ~PrefetchState() {
        if (worker.joinable())
            worker.join();
    }
};

PrefetchState& S() {
    static PrefetchState s;
    return s;
}

/// The templates a node tree nests ({"template": "panels/Home"} anywhere in it).
void FindNested(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (auto t = j.find("template"); t != j.end() && t->is_string())
            out.push_back(t->get<std::string>() + ".json");
        for (const auto& v : j)
            FindNested(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j)
            FindNested(v, out);
    }
}

void Run(std::deque<std::string> queue) {
    PrefetchState& s = S();
    while (!queue.empty()) {
        std::string file = queue.front();
        queue.pop_front();
        {
            std::lock_guard lock(s.mutex);
            if (s.claimed.count(file))
                continue;
            s.reading = file;
        }
        std::optional<nlohmann::json> parsed;
        std::string text;
        nlohmann::json j;
        if (Resources::ReadTextQuietly(file, text) && ParseJsonText(text, j))
            parsed = std::move(j);
        std::vector<std::string> nested;
        if (parsed)
            FindNested(*parsed, nested);
        std::lock_guard lock(s.mutex);
        s.reading.clear();
        s.got[file] = std::move(parsed);
        for (auto& n : nested)
            if (s.known.insert(n).second)
                queue.push_back(n);
        s.ready.notify_all();
    }
    std::lock_guard lock(s.mutex);
    s.done = true;
    s.ready.notify_all();
}

} // namespace

void JsonPrefetch::Start(std::vector<std::string> files) {
    // The worker reads through the resources, so they must outlive its state, whose destructor
    // waits for it: statics are destroyed in the reverse order of their making.
    Resources::Root();
    PrefetchState& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.done)
        return;
    if (s.worker.joinable())
        s.worker.join();
    s.known.clear();
    s.got.clear();
    s.claimed.clear();
    std::deque<std::string> queue;
    for (auto& f : files)
        if (s.known.insert(f).second)
            queue.push_back(f);
    s.done = false;
    s.worker = std::thread(Run, std::move(queue));
}

std::optional<nlohmann::json> JsonPrefetch::Take(const std::string& file) {
    PrefetchState& s = S();
    std::unique_lock lock(s.mutex);
    if (!s.known.count(file))
        return std::nullopt;
    if (!s.got.count(file) && s.reading != file && !s.done) {
        // Not begun yet: the caller reads it now rather than wait for the files ahead of it.
        s.claimed.insert(file);
        s.known.erase(file);
        return std::nullopt;
    }
    s.ready.wait(lock, [&] { return s.got.count(file) || s.done; });
    auto it = s.got.find(file);
    if (it == s.got.end())
        return std::nullopt;
    std::optional<nlohmann::json> out = std::move(it->second);
    s.got.erase(it);
    s.known.erase(file); // handed out once: a later load reads the file again
    return out;
}

void JsonPrefetch::Stop() {
    PrefetchState& s = S();
    std::thread worker;
    {
        std::lock_guard lock(s.mutex);
        worker.swap(s.worker);
    }
    if (worker.joinable())
        worker.join();
    std::lock_guard lock(s.mutex);
    s.known.clear();
    s.got.clear();
    s.claimed.clear();
}

} // namespace eng

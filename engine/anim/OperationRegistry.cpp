/*
 * Keeps one process-wide table from operation name to a class test and a callable. Registration
 * fills it, and Invoke runs the callable on the components of an object that pass the test.
 */
#include "engine/anim/OperationRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <map>
#include <memory>

namespace eng {

namespace {
struct Entry {
    OperationRegistry::Match match;
    OperationRegistry::Fn fn;
};
// Built on first use, because registrars are static objects that may run before this file's own
// globals are initialised.
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> table;
    return table;
}
} // namespace

void OperationRegistry::AddRaw(const std::string& name, Match match, Fn fn) {
    if (!match || !fn)
        return;
    auto& t = Table();
    if (t.count(name))
        Log::Warning("operation \"", name, "\" registered again; the later one is used");
    t[name] = {std::move(match), std::move(fn)};
}

bool OperationRegistry::Exists(const std::string& name) {
    return Table().count(name) > 0;
}

int OperationRegistry::Invoke(GameObject* obj, const std::string& name, const std::string& arg) {
    auto it = Table().find(name);
    // Checked before the object, so an unknown name is logged even for a null or inactive one.
    if (it == Table().end()) {
        Log::Error("no operation \"", name, "\"");
        return 0;
    }
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy())
        return 0;
    // The operation may add or remove components (or destroy the object): walk a copy, skip the gone.
    Entry entry = it->second;
    std::vector<std::shared_ptr<Component>> list = obj->Components();
    int n = 0;
    for (auto& c : list) {
        // Tested just before each call, so a component destroyed by an earlier receiver is neither
        // called nor counted.
        if (c->IsDestroyed() || !entry.match(*c))
            continue;
        entry.fn(*c, arg);
        ++n;
    }
    return n;
}

std::vector<std::string> OperationRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, e] : Table())
        out.push_back(n);
    return out;
}

} // namespace eng

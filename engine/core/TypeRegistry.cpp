/*
 * Keeps one owned record per component name; the pointers handed out stay valid as more types are
 * added.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
// Created on first use, because registrars are static objects that may run before this file's own
// statics.
std::map<std::string, std::unique_ptr<ComponentType>>& Types() {
    static std::map<std::string, std::unique_ptr<ComponentType>> types;
    return types;
}
} // namespace

const ComponentType* TypeRegistry::Find(const std::string& name) {
    auto& t = Types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::Add(std::unique_ptr<ComponentType> type) {
    auto& t = Types();
    if (auto it = t.find(type->name); it != t.end()) {
        Log::Error("component type ", type->name, " registered twice");
        // The caller gets the first record, so its type slot points there too.
        return it->second.get();
    }
    std::string name = type->name;
    return t.emplace(name, std::move(type)).first->second.get();
}

std::vector<const ComponentType*> TypeRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : Types())
        out.push_back(t.get());
    return out;
}

} // namespace eng

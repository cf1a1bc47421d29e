/*
 * Owns the root objects and drives component callbacks. Enabling runs Awake, then OnEnable, and
 * queues Start; RunStarts empties that queue, and CallAll reaches only components that are live
 * and started. Destruction is queued and carried out by FlushDestroys, so pointers gathered for a
 * pass stay usable. Callbacks may change the tree at any point, so the walks use copies and test
 * state again after each call.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

World& World::Get() {
    static World world;
    return world;
}

void World::AddRoot(std::shared_ptr<GameObject> obj) {
    obj->parent_ = nullptr;
    roots_.push_back(std::move(obj));
}

void World::RemoveRoot(GameObject* obj) {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [obj](auto& r) { return r.get() == obj; }),
                 roots_.end());
}

// Awake needs only an active object, so it also runs on a disabled component; OnEnable needs
// enabled_ as well.
void World::EnableComponent(Component* c) {
    GameObject* o = c->gameObject;
    if (o->constructing_ || o->destroyed_ || c->destroyed_ || !o->ActiveInHierarchy())
        return;
    if (!c->awoken_) {
        // Set before the call, so enabling again from inside Awake cannot run it twice.
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed the component or deactivated its object.
        if (c->destroyed_ || !o->ActiveInHierarchy())
            return;
    }
    if (c->enabled_ && !c->live_) {
        c->live_ = true;
        c->OnEnable();
        // Toggling before Start can queue the same component twice; RunStarts skips the second
        // entry by started_. The weak pointer lets a queued component die.
        if (!c->started_)
            pendingStart_.push_back(c->weak_from_this());
    }
}

void World::DisableComponent(Component* c) {
    if (!c->live_)
        return;
    c->live_ = false;
    c->OnDisable();
}

void World::ActivateTree(GameObject* obj) {
    if (obj->constructing_ || obj->destroyed_ || !obj->ActiveInHierarchy())
        return;
    // Copies: callbacks may add or remove components and children.
    auto comps = obj->components_;
    for (auto& c : comps) {
        EnableComponent(c.get());
        if (obj->destroyed_ || !obj->ActiveInHierarchy())
            return;
    }
    auto kids = obj->children_;
    // Skips a child that a callback has moved to another parent.
    for (auto& ch : kids)
        if (ch->activeSelf_ && ch->parent_ == obj)
            ActivateTree(ch.get());
}

// Does not test whether obj is active, so it also works once its flag is off. Inactive children
// are passed over.
void World::DeactivateTree(GameObject* obj) {
    auto comps = obj->components_;
    for (auto& c : comps)
        DisableComponent(c.get());
    auto kids = obj->children_;
    for (auto& ch : kids)
        if (ch->activeSelf_ && ch->parent_ == obj)
            DeactivateTree(ch.get());
}

void World::RunStarts() {
    if (pendingStart_.empty())
        return;
    // Taken out of the member first, so components enabled during a Start wait for the next
    // RunStarts.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& w : pending) {
        auto c = w.lock();
        if (!c || c->started_ || c->destroyed_)
            continue;
        if (!c->live_)
            continue; // queued again by its next OnEnable
        c->started_ = true;
        c->Start();
    }
}

// Gathers components in preorder, parents before children. An inactive object cuts off its whole
// subtree, and a component is left out when it has opted out of this call through its skip bit.
void World::Collect(GameObject* obj, std::vector<Component*>& out, uint8_t skip) {
    if (!obj->activeSelf_ || obj->destroyed_ || obj->constructing_)
        return;
    for (auto& c : obj->components_)
        if (c->live_ && c->started_ && !(c->leftOut_ & skip))
            out.push_back(c.get());
    for (auto& ch : obj->children_)
        Collect(ch.get(), out, skip);
}

void World::CallAll(Call which) {
    std::vector<Component*> list;
    // Borrows the scratch buffer to reuse its memory; a CallAll made from a callback finds the
    // member empty and fills its own list.
    list.swap(scratch_);
    list.clear();
    // Pause and focus calls use 0, so no component is left out of them.
    uint8_t skip = which == Call::FixedUpdate  ? Component::kLeavesFixedUpdate
                   : which == Call::Update     ? Component::kLeavesUpdate
                   : which == Call::LateUpdate ? Component::kLeavesLateUpdate
                                               : 0;
    for (auto& r : roots_)
        Collect(r.get(), list, skip);
    // Destroys are deferred, so every pointer stays valid for the whole pass.
    for (Component* c : list) {
        // An earlier callback in this pass may have disabled or destroyed this one.
        if (!c->live_ || c->destroyed_)
            continue;
        switch (which) {
        case Call::FixedUpdate:
            c->FixedUpdate();
            break;
        case Call::Update:
            c->Update();
            break;
        case Call::LateUpdate:
            c->LateUpdate();
            break;
        case Call::Pause:
        case Call::Resume:
            c->OnApplicationPause(which == Call::Pause);
            break;
        case Call::FocusLost:
        case Call::FocusGained:
            c->OnApplicationFocus(which == Call::FocusGained);
            break;
        }
    }
    list.clear();
    scratch_.swap(list);
}

void World::QueueDestroy(std::shared_ptr<GameObject> obj) {
    destroyObjects_.push_back(std::move(obj));
}
void World::QueueDestroy(std::shared_ptr<Component> c) {
    destroyComponents_.push_back(std::move(c));
}

// Children are told before their parent. Components that never woke get no OnDestroy, and clearing
// awoken_ first keeps it to one call.
void World::DeliverOnDestroy(GameObject* obj) {
    auto kids = obj->children_;
    for (auto& ch : kids)
        DeliverOnDestroy(ch.get());
    auto comps = obj->components_;
    for (auto& c : comps)
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
}

// Marks first, so the callbacks already see the object as destroyed; OnDisable reaches the active
// tree before any OnDestroy, and the object leaves its parent last.
void World::DestroyNow(const std::shared_ptr<GameObject>& obj) {
    obj->MarkDestroyed();
    if (obj->ActiveInHierarchy())
        DeactivateTree(obj.get());
    DeliverOnDestroy(obj.get());
    obj->DetachFromParent();
}

void World::FlushDestroys() {
    // OnDestroy may destroy more; loop until quiet.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Moved to a local, so requests made in OnDestroy go to the next round; the local also
        // keeps each component alive while it is erased.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : comps) {
            GameObject* o = c->gameObject;
            DisableComponent(c.get());
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            auto& list = o->components_;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objs)
            DestroyNow(o);
    }
}

void World::DestroySceneRoots() {
    // Iterates over a copy, as callbacks may add or remove roots.
    auto roots = roots_;
    for (auto& r : roots)
        if (!r->persistent_)
            DestroyNow(r);
}

// Flushes first, so components queued on their own finish before their objects go. Persistent
// roots are destroyed as well.
void World::Clear() {
    FlushDestroys();
    auto roots = roots_;
    for (auto& r : roots)
        DestroyNow(r);
    roots_.clear();
    pendingStart_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
}

// Counts inactive objects too.
size_t World::ObjectCount() const {
    size_t n = 0;
    std::function<void(const GameObject*)> count = [&](const GameObject* o) {
        ++n;
        for (auto& c : o->Children())
            count(c.get());
    };
    for (auto& r : roots_)
        count(r.get());
    return n;
}

} // namespace eng

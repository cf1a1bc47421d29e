/*
 * Maintains the tree of scene objects: parents own their children through shared pointers, the
 * world owns the roots, and parent_ is a plain back pointer. Changes to the tree or to an active
 * flag compare ActiveInHierarchy before and after, and tell the world only when the result flips.
 * Destruction has two stages: Destroy marks at once and queues the removal, so lookups must skip
 * objects that are marked but still in the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::New(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(name);
    GameObject* raw = obj.get();
    // A parent already marked for destruction is passed over and the new object becomes a root, so
    // it does not vanish with that parent.
    if (parent && !parent->destroyed_) {
        raw->parent_ = parent;
        raw->layer = parent->layer;
        parent->children_.push_back(std::move(obj));
    } else {
        World::Get().AddRoot(std::move(obj));
    }
    return raw;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_)
        return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    // Under an inactive parent both values are false, so only the object's own flag changes and
    // the world is not called.
    bool now = ActiveInHierarchy();
    // While an object is under construction the flag is only recorded, so no callbacks reach a
    // half-built tree.
    if (constructing_)
        return;
    if (!was && now)
        World::Get().ActivateTree(this);
    else if (was && !now)
        World::Get().DeactivateTree(this);
}

GameObject* GameObject::Child(int index) const {
    return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor)
            return true;
    return false;
}

void GameObject::DetachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; }),
                  sib.end());
        parent_ = nullptr;
    } else {
        World::Get().RemoveRoot(this);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    // A cycle would make the walks up parent_ endless.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("SetParent: \"", name, "\" cannot be moved under itself or its own child");
        return;
    }
    if (destroyed_ || (parent && parent->destroyed_)) {
        Log::Error("SetParent: \"", name, "\" or its new parent is being destroyed");
        return;
    }
    // World values depend on the old parent, so they are read before detaching.
    Vec3 pos = transform.Position();
    float rot = transform.Rotation();
    Vec2 scale = transform.LossyScale();
    bool was = ActiveInHierarchy();
    // Detaching erases the pointer by which the parent or world owns this object; this one keeps
    // it alive until the new owner has it.
    auto self = shared_from_this();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
    } else {
        World::Get().AddRoot(self);
    }
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        Vec2 ps = parent ? parent->transform.LossyScale() : Vec2{1, 1};
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. An
        // axis where the parent has scale 0 keeps the world value, avoiding a division by zero.
        transform.localScale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y};
    }
    bool now = ActiveInHierarchy();
    if (!constructing_) {
        if (!was && now)
            World::Get().ActivateTree(this);
        else if (was && !now)
            World::Get().DeactivateTree(this);
    }
}

int GameObject::SiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : World::Get().Roots();
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    // Roots are left where they are; only children can be reordered.
    if (!parent_)
        return;
    auto& sib = parent_->children_;
    int cur = SiblingIndex();
    if (cur < 0)
        return;
    auto self = sib[cur];
    sib.erase(sib.begin() + cur);
    // Clamped after the removal, so the index means the final place: moving A in [A, B, C] to 2,
    // or to anything higher, gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, self);
}

namespace {
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    // An end past the last character moves start beyond size and ends the loop. Empty and "."
    // parts are dropped, so "/a//./b/" yields a and b.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

GameObject* ChildByName(const GameObject* o, const std::string& n, bool includeInactive) {
    for (auto& c : o->Children())
        if (c->name == n && !c->IsDestroyed() && (includeInactive || c->ActiveSelf()))
            return c.get();
    return nullptr;
}

GameObject* FindAnywhere(const GameObject* o, const std::string& n, bool includeInactive) {
    // Returning here skips the whole subtree, so an active child of an inactive object is not
    // found either.
    if (o->IsDestroyed() || (!includeInactive && !o->ActiveSelf()))
        return nullptr;
    if (o->name == n)
        return const_cast<GameObject*>(o);
    for (auto& c : o->Children())
        if (GameObject* f = FindAnywhere(c.get(), n, includeInactive))
            return f;
    return nullptr;
}
} // namespace

// Resolves a path relative to this object, including inactive children. An empty path gives the
// object itself.
GameObject* GameObject::FindChild(const std::string& path) const {
    const GameObject* cur = this;
    for (auto& part : SplitPath(path)) {
        cur = ChildByName(cur, part, true);
        if (!cur)
            return nullptr;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::Find(const std::string& path, bool includeInactive) {
    auto parts = SplitPath(path);
    if (parts.empty())
        return nullptr;
    // The first name may match several objects; take the first whose tail path also resolves.
    std::vector<GameObject*> firsts;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (o->IsDestroyed() || (!includeInactive && !o->ActiveSelf()))
            return;
        if (o->name == parts[0])
            firsts.push_back(o);
        for (auto& c : o->Children())
            walk(c.get());
    };
    // A single name needs no tail check, so the search can stop at its first match, depth first.
    if (parts.size() == 1) {
        for (auto& r : World::Get().Roots())
            if (GameObject* f = FindAnywhere(r.get(), parts[0], includeInactive))
                return f;
        return nullptr;
    }
    for (auto& r : World::Get().Roots())
        walk(r.get());
    // With two objects named A where only the second has a child B, "A/B" skips the first and
    // finds the second. Below the first name there is no backtracking: each level follows the
    // first child that matches.
    for (GameObject* cur : firsts) {
        for (size_t i = 1; cur && i < parts.size(); ++i)
            cur = ChildByName(cur, parts[i], includeInactive);
        if (cur)
            return cur;
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->name + "/" + p;
    return p;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Error("AddComponent: ", type.name, " is abstract");
        return nullptr;
    }
    auto c = type.create();
    Component* raw = c.get();
    Attach(std::move(c), &type);
    return raw;
}

void GameObject::Attach(std::shared_ptr<Component> c, const ComponentType* type) {
    // Owner and type are set before the world hears of the component, because its callbacks may
    // use both.
    c->gameObject = this;
    c->type_ = type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // During construction or under an inactive parent the component is only stored, and enabling
    // it is left to a later activation.
    if (!constructing_ && !destroyed_ && ActiveInHierarchy())
        World::Get().EnableComponent(raw);
}

// Marks the whole subtree, components included, so a later Destroy on any part of it returns early
// and is not queued twice.
void GameObject::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : components_)
        c->destroyed_ = true;
    for (auto& ch : children_)
        ch->MarkDestroyed();
}

void GameObject::DontDestroyOnLoad() {
    // The mark goes on the topmost object, so it covers the whole tree, not just this branch.
    GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    root->persistent_ = true;
}

bool GameObject::SurvivesSceneLoad() const {
    const GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    // Read from the current root at each call, so an object moved to another tree takes on that
    // tree's answer.
    return root->persistent_;
}

void Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_)
        return;
    // Marked before queuing, so the object already counts as destroyed while its removal is
    // pending.
    obj->MarkDestroyed();
    World::Get().QueueDestroy(obj->shared_from_this());
}

void Destroy(Component* c) {
    if (!c || c->IsDestroyed())
        return;
    c->destroyed_ = true;
    World::Get().QueueDestroy(c->shared_from_this());
}

} // namespace eng

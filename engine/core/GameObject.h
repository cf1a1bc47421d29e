#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class ComponentType;

/// A scene object: name, layer, active flag, transform, components and children. Objects are owned
/// by their parent, roots by the World. Create with GameObject::New; remove with Destroy.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    /// A new active object under `parent` (a scene root when null).
    static GameObject* New(const std::string& name, GameObject* parent = nullptr);

    std::string name;
    int layer = 0;
    Transform transform{this};

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    /// Changes the active flag; delivers OnEnable/OnDisable (and first Awake) to the subtree. Walks
    /// that call game code work on a copy of each child list, so callbacks may add or remove children.
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;
    /// Moves under `parent` (a root when null). With worldPositionStays the world pose is kept.
    /// Refused (logged) when it would make a cycle or touch a destroyed object.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const GameObject* ancestor) const;

    /// A descendant by a relative path "a/b/c" (inactive ones included); "" or "." is this object.
    GameObject* FindChild(const std::string& path) const;
    /// First object by path anywhere in the world: the first name is searched anywhere (preorder over
    /// the roots), each further name among the descendants of the one before.
    static GameObject* Find(const std::string& path, bool includeInactive = false);
    /// Slash-joined names from the root.
    std::string Path() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), TypeOf<T>());
        return raw;
    }
    Component* AddComponent(const ComponentType& type);
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
                out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    /// True from the moment Destroy was asked for.
    bool IsDestroyed() const { return destroyed_; }
    /// Roots marked so are kept when a scene is loaded (marking a child marks its root).
    void DontDestroyOnLoad();
    bool SurvivesSceneLoad() const;

    std::shared_ptr<GameObject> SharedSelf() { return shared_from_this(); }

    /// Per-type registration lookup used by AddComponent<T>.
    template <class T> static const ComponentType* TypeOf();

    GameObject(std::string n); // use New
    ~GameObject();

private:
    friend class World;
    friend class Template;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    void Attach(std::shared_ptr<Component> c, const ComponentType* type);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
                out.push_back(t);
        for (auto& ch : children_)
            ch->template CollectInChildren<T>(out, includeInactive);
    }
    void MarkDestroyed();
    void DetachFromParent();

    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool constructing_ = false; ///< template instance being assembled: no lifecycle calls yet
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

/// Removes the object (with its subtree) or component at the end of the frame. Refs to it answer
/// null from now on. Safe to call twice or on null.
void Destroy(GameObject* obj);
void Destroy(Component* c);

} // namespace eng

#include "engine/core/TypeSlot.h"

template <class T> const eng::ComponentType* eng::GameObject::TypeOf() {
    return eng::TypeSlot<T>::type;
}

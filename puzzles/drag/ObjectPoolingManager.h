#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace eng {
class Template;
}

/// A pool of reusable objects by type. Free objects wait inactive at the container's origin in
/// their type's queue (oldest first); objects in play are active. The manager's own trigger area
/// takes back every pooled object that enters it, so falling things nobody caught return by
/// themselves.
class ObjectPoolingManager : public eng::Component {
public:
    /// Parent of every pooled object; set in the template.
    eng::Ref<eng::GameObject> poolConainer;
    /// Free objects of each type; a type's queue is made by its first GetObject.
    std::map<int, std::deque<eng::Ref<eng::GameObject>>> poolDic;
    /// What to copy when a type's queue is empty.
    std::map<int, std::shared_ptr<eng::Template>> prefabDic;
    /// A template's object name → its type. Pooled objects keep their template's name exactly.
    std::map<std::string, int> typeDic;

    /// Registers `prefab` as the template of `type` (once per type and per template name).
    void RegisterPool(int type, std::shared_ptr<eng::Template> prefab);
    /// The oldest free object of `type`, or a new copy when none waits; always active. Null (logged)
    /// only for a type that was never registered.
    eng::GameObject* GetObject(int type);
    /// A new copy of the type's template under the container, at its origin with unit scale and the
    /// template's name; not queued. Null when the type has no template.
    eng::GameObject* CreateObject(int type);
    /// Puts `obj` back in its type's queue (inactive, at the container's origin), unless it already
    /// waits there. Does nothing for a type whose queue was never made (or -1).
    void ReturnObject(eng::GameObject* obj, int type);
    /// The type registered for the object's name, -1 when unknown.
    int GetType(const eng::GameObject* obj) const;
    /// Returns every registered child of the container that is not already waiting.
    void ReturnAllObject();

    void OnTriggerEnter2D(eng::Collider2D* other) override;

    static void Reflect(eng::Fields<ObjectPoolingManager>& f);

private:
    eng::GameObject* Container();
    bool IsQueued(const std::deque<eng::Ref<eng::GameObject>>& queue, const eng::GameObject* obj) const;
};

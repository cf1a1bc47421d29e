#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <vector>

namespace eng {

/// The scene tree: root objects, lifecycle delivery, the start queue and deferred destroys.
class World {
public:
    static World& Get();

    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }

    /// Awake/OnEnable for the active part of a subtree that just became active.
    void ActivateTree(GameObject* obj);
    /// OnDisable for the live components of a subtree that just stopped being active.
    void DeactivateTree(GameObject* obj);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);

    /// Start for every queued component that is active and enabled (called by the frame loop).
    void RunStarts();
    enum class Call { FixedUpdate, Update, LateUpdate, Pause, Resume, FocusLost, FocusGained };
    /// Calls one per-frame method on every live, started component (preorder).
    void CallAll(Call which);

    void QueueDestroy(std::shared_ptr<GameObject> obj);
    void QueueDestroy(std::shared_ptr<Component> c);
    /// Applies the destroys asked for this frame: OnDisable, OnDestroy, then removal.
    void FlushDestroys();
    /// Destroys every root not marked to survive scene loads (at once, as part of a scene switch).
    void DestroySceneRoots();
    /// Removes everything at once (shutdown and tests).
    void Clear();

    /// Objects with at least one live component (for statistics and tests).
    size_t ObjectCount() const;

private:
    friend class GameObject;
    friend class Template;
    void AddRoot(std::shared_ptr<GameObject> obj);
    void RemoveRoot(GameObject* obj);
    void DestroyNow(const std::shared_ptr<GameObject>& obj);
    void DeliverOnDestroy(GameObject* obj);
    /// Live, started components under `obj`, less those whose class leaves out a call in `skip`.
    void Collect(GameObject* obj, std::vector<Component*>& out, uint8_t skip);

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<std::shared_ptr<GameObject>> destroyObjects_;
    std::vector<std::shared_ptr<Component>> destroyComponents_;
    std::vector<Component*> scratch_;
};

} // namespace eng

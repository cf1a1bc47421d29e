/*
 * Recycles objects by type: GetObject takes one from the type's queue or copies the template, and
 * ReturnObject deactivates it and queues it again. The type is not stored on the object but looked
 * up from its name, so an object renamed to something unregistered is no longer taken back by the
 * trigger or by ReturnAllObject. A type needs RegisterPool before GetObject can make a copy of it.
 */
#include "puzzles/drag/ObjectPoolingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>

ML_REGISTER_COMPONENT(ObjectPoolingManager);

void ObjectPoolingManager::Reflect(eng::Fields<ObjectPoolingManager>& f) {
    f.Add("poolConainer", &ObjectPoolingManager::poolConainer);
}

void ObjectPoolingManager::RegisterPool(int type, std::shared_ptr<eng::Template> prefab) {
    if (!prefab) {
        eng::Log::Error("ObjectPoolingManager: no template for type " + std::to_string(type));
        return;
    }
    // The name is read before the next line moves `prefab` away and leaves it null.
    typeDic[prefab->RootName()] = type;
    prefabDic[type] = std::move(prefab);
}

eng::GameObject* ObjectPoolingManager::GetObject(int type) {
    // Indexing makes an empty queue on first use, and ReturnObject accepts a type only once that
    // queue exists.
    auto& queue = poolDic[type];
    eng::GameObject* obj = nullptr;
    // Skip objects destroyed by someone else while they waited.
    while (!obj && !queue.empty()) {
        obj = queue.front().Get();
        queue.pop_front();
    }
    if (!obj)
        obj = CreateObject(type);
    if (!obj) {
        eng::Log::Error("ObjectPoolingManager: type " + std::to_string(type) + " is not registered");
        return nullptr;
    }
    obj->SetActive(true);
    return obj;
}

eng::GameObject* ObjectPoolingManager::CreateObject(int type) {
    auto it = prefabDic.find(type);
    if (it == prefabDic.end() || !it->second)
        return nullptr;
    eng::GameObject* obj = it->second->Instantiate(Container());
    if (!obj)
        return nullptr;
    // GetType looks the type up by this name, so it has to equal the key RegisterPool stored.
    obj->name = it->second->RootName();
    obj->transform.localScale = {1, 1};
    obj->transform.localPosition = {0, 0, 0};
    return obj;
}

void ObjectPoolingManager::ReturnObject(eng::GameObject* obj, int type) {
    auto it = poolDic.find(type);
    // Queuing an object twice would let two GetObject calls hand out the same one.
    if (!obj || it == poolDic.end() || IsQueued(it->second, obj))
        return;
    obj->transform.localPosition = {0, 0, 0};
    obj->SetActive(false);
    it->second.emplace_back(obj);
}

int ObjectPoolingManager::GetType(const eng::GameObject* obj) const {
    if (!obj)
        return -1;
    auto it = typeDic.find(obj->name);
    return it == typeDic.end() ? -1 : it->second;
}

void ObjectPoolingManager::ReturnAllObject() {
    eng::GameObject* container = poolConainer.Get();
    if (!container)
        return;
    // A copy: returning deactivates children, which runs game code.
    auto children = container->Children();
    for (auto& child : children) {
        // Gives -1 for a child whose name no template registered; such a child stays as it is.
        int type = GetType(child.get());
        if (type >= 0)
            ReturnObject(child.get(), type);
    }
}

void ObjectPoolingManager::OnTriggerEnter2D(eng::Collider2D* other) {
    if (!other || !other->gameObject)
        return;
    eng::GameObject* obj = other->gameObject;
    ReturnObject(obj, GetType(obj));
}

eng::GameObject* ObjectPoolingManager::Container() {
    if (eng::GameObject* c = poolConainer.Get())
        return c;
    eng::Log::Warning("ObjectPoolingManager: poolConainer is not set, pooling under " + gameObject->name);
    // Remembered so that the warning is not repeated and ReturnAllObject, which gives up without a
    // container, finds the copies.
    poolConainer = gameObject;
    return gameObject;
}

bool ObjectPoolingManager::IsQueued(const std::deque<eng::Ref<eng::GameObject>>& queue,
                                    const eng::GameObject* obj) const {
    return std::any_of(queue.begin(), queue.end(), [obj](const auto& r) { return r.Get() == obj; });
}

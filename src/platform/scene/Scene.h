#pragma once
// The live scene: owns every GameObject (and through them every component), runs the component lifecycle
// and defers destruction to the end of the frame.
//
// Objects are kept in creation order, and so are components, which is the order of Start, FixedUpdate and
// Update calls. A destroyed object stays readable until the end of the frame, then its components get
// OnDisable and OnDestroy, its handles read empty, and its memory goes. Objects flagged dontDestroyOnLoad
// survive ClearForLoad; everything else is removed there.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"

namespace platform {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    // A new, empty, active object, live at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    // Deferred to the end of the frame (FlushDestroyed).
    void Destroy(GameObject* go);
    void Destroy(Component* c);

    // Look-ups. Find: exact name among objects active in the hierarchy.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return liveObjects_; }

    // Frame phases, called by the engine loop in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Removes every object not flagged dontDestroyOnLoad, at once (with OnDisable/OnDestroy).
    void ClearForLoad();
    // Removes everything, survivors included (engine shutdown).
    void ClearAll();

    // Document building: objects created unbuilt get no lifecycle calls until Activate, which runs
    // Awake/OnEnable for them in creation order (the order the document lists them).
    GameObject* CreateUnbuilt(std::string name);
    void Activate(const std::vector<GameObject*>& built);
    // Deletes unbuilt objects of a failed build without any lifecycle call.
    void DiscardUnbuilt(const std::vector<GameObject*>& objects);

private:
    friend class GameObject;
    friend class Component;
    void RegisterComponent(Component* c);
    void AwakeAndEnable(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void OnActiveChanged(GameObject* go);
    void RefreshDestroying(GameObject* go);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Unregister(Component* c);
    void Compact();

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null where destroyed
    std::vector<Component*> components_;                // creation order; null where destroyed
    std::vector<Component*> updaters_;                  // the same, only those with an Update
    std::vector<Component*> fixedUpdaters_;             // the same, only those with a FixedUpdate
    std::vector<Component*> lateUpdaters_;              // the same, only those with a LateUpdate
    int iterating_ = 0;  // > 0 while a per-frame list is walked: compaction waits
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    size_t liveObjects_ = 0;
    bool needsCompact_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components_)
        if (c && !c->destroying_)
            if (T* t = AsComponent<T>(c); t && (includeInactive || c->isActiveAndEnabled())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_)
        if (c && !c->destroying_)
            if (T* t = AsComponent<T>(c); t && (includeInactive || c->isActiveAndEnabled())) out.push_back(t);
    return out;
}

}  // namespace platform

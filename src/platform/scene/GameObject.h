#pragma once
// A node of the scene: name, tag, layer, active flag, a transform and the components attached to it.
// The Scene owns every GameObject; game code refers to other objects through Handle<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Survives scene loads (the SDK objects of the host bridge).
    bool dontDestroyOnLoad = false;
    bool destroying() const { return destroying_; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> c, const TypeInfo* type = nullptr);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Room for n components in all, so that building an object from a document grows its list once.
    void ReserveComponents(size_t n) { components_.reserve(n); }
    // Hands every component back, detached (no owner), for an object that never joined a scene: the loader
    // lends the components it checked a document on to stand-ins of its objects, then takes them back.
    void ReleaseComponents(std::vector<std::unique_ptr<Component>>& out);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroying_)
                if (T* t = AsComponent<T>(c.get())) return t;
        return nullptr;
    }
    // The object itself first, then its children depth-first in order; inactive objects count only when
    // includeInactive is set.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view typeName) const;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // Destroy was asked for this object or an ancestor. Derived from the tree at any moment, so a child
    // taken out of a doomed parent before the end of the frame survives, and one put under it goes too.
    bool destroying_ = false;
    bool destroyRequested_ = false;  // Destroy was asked for this object itself
    bool built_ = false;             // false while a document is still filling it: no lifecycle calls yet
    size_t sceneIndex_ = SIZE_MAX;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (!c->destroying_)
            if (T* t = AsComponent<T>(c.get())) out.push_back(t);
    for (Transform* c : transform_.children()) c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Known here even for types that were never registered: no per-frame call for an empty Update.
    c->wantsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    c->wantsFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    c->wantsLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return static_cast<T*>(AddComponent(std::move(c)));
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren() const { return owner_->GetComponentInChildren<T>(); }

}  // namespace platform

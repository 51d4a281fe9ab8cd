/*
 * Keeps the activity and doom flags of an object in step with its parents and hands its components
 * to the scene. AddComponent stamps owner and type on a component, and once the object is built
 * the scene registers and wakes it; before that, Scene::Activate does so for the whole batch.
 * SetActive and OnParentChanged both end in RefreshActiveInHierarchy, which walks down the tree
 * and reports each change to the scene.
 */
#include "platform/scene/GameObject.h"

#include <cassert>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace platform {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), transform_(this) {}

// The scene unlinks the tree before it deletes an object; here only the components go.
GameObject::~GameObject() { components_.clear(); }

Component* GameObject::AddComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->destroying_ = destroying_;  // added to a doomed object: goes with it, without lifecycle calls
    raw->type_ = type ? type : TypeRegistry::Get().Find(std::type_index(typeid(*raw)));
    // These flags must be final before RegisterComponent reads them; with no registered type the
    // component keeps the values it came with.
    if (raw->type_) {
        raw->wantsUpdate = raw->type_->wantsUpdate;
        raw->wantsFixedUpdate = raw->type_->wantsFixedUpdate;
        raw->wantsLateUpdate = raw->type_->wantsLateUpdate;
    }
    components_.push_back(std::move(c));
    if (built_) {
        scene_->RegisterComponent(raw);
        if (activeInHierarchy_) scene_->AwakeAndEnable(raw);
    }
    return raw;
}

void GameObject::ReleaseComponents(std::vector<std::unique_ptr<Component>>& out) {
    assert(!built_);
    for (auto& c : components_) {
        c->owner_ = nullptr;
        out.push_back(std::move(c));
    }
    components_.clear();
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    if (!t) return nullptr;
    for (const auto& c : components_)
        if (!c->destroying_ && t->isInstance(c.get())) return c.get();
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    // The destroying flags are settled first, because OnActiveChanged skips components that are
    // marked as destroying.
    if (scene_) scene_->RefreshDestroying(this);
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // Activating a child of an inactive parent gives true && false, so nothing changes and the
    // subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (built_) scene_->OnActiveChanged(this);
    for (Transform* c : transform_.children()) c->gameObject()->RefreshActiveInHierarchy();
}

}  // namespace platform

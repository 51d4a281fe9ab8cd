/*
 * Owns the objects of a scene and drives the lifecycle of their components. Components are
 * registered in flat lists in the order they join; enabling one queues its Start, and RunStarts
 * then sets it ticking so that the per-frame loops call it. Destroy marks and queues, and
 * FlushDestroyed later delivers OnDisable and OnDestroy and frees the memory. Removal leaves null
 * slots in the lists, which Compact closes once no per-frame loop is running, so stored indices
 * stay valid in between. Lifecycle flags are set before the callback they stand for, which keeps a
 * callback that re-enters the scene from triggering itself twice.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

namespace platform {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { ClearAll(); }

// The new object has built_ false, so it gets no lifecycle calls and the Find functions pass over
// it until CreateObject or Activate sets the flag. The scene owns it from here on; sceneIndex_ is
// its slot in objects_.
GameObject* Scene::CreateUnbuilt(std::string name) {
    auto go = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = go.get();
    raw->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    ++liveObjects_;
    return raw;
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    GameObject* go = CreateUnbuilt(std::move(name));
    if (parent) go->transform().SetParent(parent, false);
    // Set only after linking to the parent. The object has no components yet, so going live here
    // calls nothing; those added later are registered and woken by AddComponent.
    go->built_ = true;
    go->RefreshActiveInHierarchy();
    return go;
}

void Scene::Activate(const std::vector<GameObject*>& built) {
    for (GameObject* go : built) {
        go->built_ = true;
        const Transform* p = go->transform().parent();
        // Reads the parent's flag as it stands now, so a parent from the same batch has to come
        // earlier in the list or already hold the right value.
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
        for (auto& c : go->components_) RegisterComponent(c.get());
    }
    // Awake/OnEnable after every object of the batch is linked, so Awake can look its siblings up.
    for (GameObject* go : built) {
        if (!go->activeInHierarchy_ || go->destroying_) continue;
        // Indexed, because Awake may add components and move the vector. Those were already woken
        // by AddComponent, and a second AwakeAndEnable does nothing for them.
        for (size_t i = 0; i < go->components_.size(); ++i) AwakeAndEnable(go->components_[i].get());
    }
}

// Undoes CreateUnbuilt for a batch that never went live. No OnDisable, OnDestroy or Unregister is
// needed, as these components were never registered or woken. Going backwards frees children
// before parents when the batch lists parents first.
void Scene::DiscardUnbuilt(const std::vector<GameObject*>& objects) {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* go = *it;
        assert(!go->built_);
        if (Transform* p = go->transform().parent()) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &go->transform()), sib.end());
        }
        go->transform().children_.clear();
        go->transform().parent_ = nullptr;
        objects_[go->sceneIndex_].reset();
        --liveObjects_;
        needsCompact_ = true;
    }
    Compact();
}

// Each index remembers the slot in its list, so that Unregister finds it without a search. The
// wants flags are read here once, which is why they have to be set beforehand.
void Scene::RegisterComponent(Component* c) {
    c->sceneIndex_ = static_cast<uint32_t>(components_.size());
    components_.push_back(c);
    if (c->wantsUpdate) {
        c->updateIndex_ = static_cast<uint32_t>(updaters_.size());
        updaters_.push_back(c);
    }
    if (c->wantsFixedUpdate) {
        c->fixedIndex_ = static_cast<uint32_t>(fixedUpdaters_.size());
        fixedUpdaters_.push_back(c);
    }
    if (c->wantsLateUpdate) {
        c->lateIndex_ = static_cast<uint32_t>(lateUpdaters_.size());
        lateUpdaters_.push_back(c);
    }
}

void Scene::Unregister(Component* c) {
    auto drop = [this](std::vector<Component*>& list, uint32_t i, Component* c) {
        // A component that is not in a list has UINT32_MAX as its index there, which fails the
        // range check. The slot is set to null instead of erased, so a loop running over the list
        // neither skips nor repeats a neighbour.
        if (i < list.size() && list[i] == c) {
            list[i] = nullptr;
            needsCompact_ = true;
        }
    };
    drop(components_, c->sceneIndex_, c);
    drop(updaters_, c->updateIndex_, c);
    drop(fixedUpdaters_, c->fixedIndex_, c);
    drop(lateUpdaters_, c->lateIndex_, c);
}

void Scene::AwakeAndEnable(Component* c) {
    if (c->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Everything is tested again because Awake may have disabled or destroyed the component,
    // deactivated its object, or already led to its OnEnable.
    if (c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy_ && !c->destroying_) EnableComponent(c);
}

void Scene::EnableComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->enabledCalled_ || !c->enabled_) return;
    // Set before OnEnable, so that a component which disables itself inside the callback still
    // gets its OnDisable.
    c->enabledCalled_ = true;
    c->RefreshTicking();
    c->OnEnable();
    // Switching off and on before the first Start queues the component twice; RunStarts skips the
    // second entry because started_ is set by then.
    if (!c->started_) pendingStart_.push_back(c);
}

void Scene::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->ticking_ = false;
    c->OnDisable();
}

void Scene::OnActiveChanged(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroying_) continue;
        if (go->activeInHierarchy_) {
            // A disabled component also gets its Awake on the first activation; only OnEnable
            // waits for enabled_.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_) EnableComponent(c);
        } else {
            DisableComponent(c);
        }
    }
}

void Scene::RunStarts() {
    // Start may create components that want their Start this frame too: index loop over a growing list.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        // Dropping an entry that is inactive now loses nothing: started_ stays false, so
        // EnableComponent queues it again when it comes back.
        if (!c || c->started_ || c->destroying_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->RefreshTicking();
        c->Start();
    }
    pendingStart_.clear();
}

// The per-frame loops read only the component itself, one byte of it: ticking_ holds exactly while the
// component has started and is enabled on an object active in the hierarchy (OnEnable delivered, OnDisable
// not yet) and not being destroyed, so the owning object is not touched. A list holds only components whose
// type has the callback (Register). Components added during the loop are appended past n and wait for their
// Start; the list is indexed afresh each time, since a callback may add to it and move it.
void Scene::RunFixedUpdate() {
    // While this count is above zero Compact does nothing, so slots cannot shift under the loop. A
    // counter, unlike a flag, also holds when one loop runs inside another.
    ++iterating_;
    const size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c && c->ticking_) [[likely]]
            c->FixedUpdate();
    }
    --iterating_;
}

void Scene::RunUpdate() {
    ++iterating_;
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->ticking_) [[likely]]
            c->Update();
    }
    --iterating_;
}

void Scene::RunLateUpdate() {
    ++iterating_;
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->ticking_) [[likely]]
            c->LateUpdate();
    }
    --iterating_;
}

// Recomputes the doom of an object from its own request and its parent's state. If P is destroyed,
// its child C becomes destroying too; moved out from under P before the flush, C computes false ||
// false and survives, since only P is in the queue.
void Scene::RefreshDestroying(GameObject* go) {
    const Transform* p = go->transform().parent();
    const bool now = go->destroyRequested_ || (p && p->gameObject()->destroying_);
    if (now == go->destroying_) return;  // the subtree below already agrees with this object
    go->destroying_ = now;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // A component destroyed on its own account stays doomed even if its object is rescued.
        c->destroying_ = now || c->destroyRequested_;
        c->RefreshTicking();
    }
    // Rescued from a doomed parent: components added to it meanwhile were held back, wake them now.
    if (!now && go->built_ && go->activeInHierarchy_)
        for (size_t i = 0; i < go->components_.size(); ++i) AwakeAndEnable(go->components_[i].get());
    for (Transform* t : go->transform().children()) RefreshDestroying(t->gameObject());
}

void Scene::Destroy(GameObject* go) {
    if (!go || go->destroyRequested_) return;
    go->destroyRequested_ = true;
    RefreshDestroying(go);
    destroyQueue_.push_back(go);
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyRequested_) return;
    c->destroyRequested_ = true;
    c->destroying_ = true;
    // Updates stop at once, while OnDisable and OnDestroy wait for FlushDestroyed.
    c->ticking_ = false;
    componentDestroyQueue_.push_back(c);
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* owner = c->owner_;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->ticking_ = false;
        c->OnDisable();
    }
    // A component that never had its Awake gets no OnDestroy either.
    if (c->awoken_ && !c->destroyCalled_) {
        c->destroyCalled_ = true;
        c->OnDestroy();
    }
    Unregister(c);
    auto& list = owner->components_;
    // Searched only after the callbacks, which may have changed the owner's list. Erasing the
    // entry deletes the component, so Unregister has to come first.
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

namespace {
// Lists each parent before its children, so walking the result backwards meets children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform().children()) CollectSubtree(t->gameObject(), out);
}
}  // namespace

void Scene::DestroyNow(GameObject* root) {
    // OnDisable for the whole subtree, then OnDestroy. The callbacks may put new objects under the dying
    // ones or add components to them; those go too, so collect again until a pass calls nothing.
    std::vector<GameObject*> subtree;
    // When the first pass calls something, at least one more follows. The last pass calls nothing,
    // so the subtree it collected is still current when the objects are freed below.
    for (bool called = true; called;) {
        called = false;
        subtree.clear();
        CollectSubtree(root, subtree);
        for (GameObject* go : subtree)
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                c->destroying_ = true;
                c->ticking_ = false;
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->OnDisable();
                    called = true;
                }
            }
        for (GameObject* go : subtree)
            for (size_t i = 0; i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (c->awoken_ && !c->destroyCalled_) {
                    c->destroyCalled_ = true;
                    c->OnDestroy();
                    called = true;
                }
            }
    }
    // Unlink from the parent first, so the parent's child count drops, then free children before parents.
    if (Transform* p = root->transform().parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root->transform()), sib.end());
        root->transform().parent_ = nullptr;
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        // Must precede the reset below, which deletes the components and would leave dangling
        // pointers in the lists.
        for (auto& c : go->components_) Unregister(c.get());
        go->transform().children_.clear();
        go->transform().parent_ = nullptr;
        const size_t idx = go->sceneIndex_;
        objects_[idx].reset();
        --liveObjects_;
    }
    needsCompact_ = true;
}

void Scene::FlushDestroyed() {
    // Callbacks may queue further destruction, so this repeats until both queues stay empty. The
    // queues hold handles: a component or child that already went with its parent resolves to null
    // and is skipped.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : comps)
            if (Component* c = h.Get()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objs)
            if (GameObject* go = h.Get()) DestroyNow(go);
    }
    Compact();
}

void Scene::Compact() {
    // needsCompact_ stays set when a loop is running, so a later call does the work.
    if (!needsCompact_ || iterating_ > 0) return;
    needsCompact_ = false;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        // Survivors slide down in order: slots A, null, B become A, B, and B's index changes from
        // 2 to 1. Keeping the order keeps the callback order.
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->sceneIndex_ = w;
        ++w;
    }
    objects_.resize(w);
    auto compact = [](std::vector<Component*>& list, uint32_t Component::*index) {
        size_t w = 0;
        for (Component* c : list) {
            if (!c) continue;
            list[w] = c;
            c->*index = static_cast<uint32_t>(w);
            ++w;
        }
        list.resize(w);
    };
    compact(components_, &Component::sceneIndex_);
    compact(updaters_, &Component::updateIndex_);
    compact(fixedUpdaters_, &Component::fixedIndex_);
    compact(lateUpdaters_, &Component::lateIndex_);
}

void Scene::ClearForLoad() {
    // Only the flag on a root counts: its whole subtree stays or goes with it. RootObjects returns
    // a copy, so the callbacks run by the flush cannot disturb this loop.
    for (GameObject* go : RootObjects())
        if (!go->dontDestroyOnLoad) Destroy(go);
    FlushDestroyed();
}

void Scene::ClearAll() {
    for (GameObject* go : RootObjects()) Destroy(go);
    FlushDestroyed();
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (go && !go->transform().parent() && !go->destroying_) out.push_back(go.get());
    return out;
}

// Scans in creation order and returns the first match. Objects that are inactive, still being
// built or waiting for destruction are not found.
GameObject* Scene::Find(std::string_view name) const {
    for (const auto& go : objects_)
        if (go && go->built_ && go->activeInHierarchy_ && !go->destroying_ && go->name == name) return go.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& go : objects_)
        if (go && go->built_ && go->activeInHierarchy_ && !go->destroying_ && go->tag == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (go && go->built_ && go->activeInHierarchy_ && !go->destroying_ && go->tag == tag) out.push_back(go.get());
    return out;
}

}  // namespace platform

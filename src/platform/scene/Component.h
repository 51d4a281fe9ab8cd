#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, called by the scene on the main thread:
//   Awake      once, when the component is created (after a document filled its fields) and its object is
//              active in the hierarchy; otherwise on the first activation
//   OnEnable   after Awake and whenever the component or its object becomes active again
//   Start      once, before the component's first Update (or FixedUpdate)
//   FixedUpdate every fixed step (0.02 s), Update every frame, in creation order
//   LateUpdate every frame after every Update, timed call, routine and tween of that frame (a camera that
//              follows what moved in this frame), in creation order
//   OnContact  when a collider of this object starts touching another one (after the physics step)
//   OnDisable  when the component or its object stops being active, and before OnDestroy
//   OnDestroy  once, when the object or the component is destroyed (deferred to the end of the frame)
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/Object.h"

namespace platform {

class GameObject;
class Transform;
struct TypeInfo;
struct Contact;
class Engine;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // The registered type this component was created as (set by the scene when it is added).
    const TypeInfo* type() const { return type_; }

    // Convenience pass-throughs to the owning object.
    const std::string& name() const;
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnContact(const Contact& contact) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Whether Update / FixedUpdate / LateUpdate must be called at all; the scene skips components that never override
    // them (set from the type when the component is added, and read by the scene at that moment: only a
    // component added with it set is in the scene's per-frame list; a later change has no effect).
    // One bit each: with the rarely changed lifecycle bits below, they keep the base of every component
    // within 56 bytes, so that a small one fits one cache line.
    bool wantsUpdate : 1 = true;
    bool wantsFixedUpdate : 1 = true;
    bool wantsLateUpdate : 1 = true;

    // Components come from slabs of their own, one per size class, instead of the general heap: the
    // per-frame loop walks them in creation order, and packed together they stay in cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

private:
    friend class Scene;
    friend class GameObject;
    // The lifecycle state, packed next to the vtable pointer: the per-frame loop reads only this line.
    bool enabled_ = true;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;     // Destroy was asked for it or its object: gone at the end of the frame
    // enabledCalled_ && started_ && !destroying_, kept up to date by the scene wherever one of them
    // changes: the per-frame loops test this one byte per component.
    bool ticking_ = false;
    bool awoken_ : 1 = false;
    bool destroyRequested_ : 1 = false;  // Destroy was asked for this component itself
    bool destroyCalled_ : 1 = false;     // OnDestroy ran
    void RefreshTicking() { ticking_ = enabledCalled_ && started_ && !destroying_; }
    uint32_t sceneIndex_ = UINT32_MAX;   // in the scene's list of all components
    uint32_t updateIndex_ = UINT32_MAX;  // in its list of Update receivers
    uint32_t fixedIndex_ = UINT32_MAX;   // in its list of FixedUpdate receivers
    uint32_t lateIndex_ = UINT32_MAX;    // in its list of LateUpdate receivers
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
};

// The component as a T, or null. For a final class the exact type decides, which costs a comparison of
// type names instead of a walk of the class hierarchy: scene-wide searches look at every component.
template <class T>
T* AsComponent(Component* c) {
    if constexpr (std::is_final_v<T>)
        return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

}  // namespace platform

#pragma once
// Tweens: values of scene objects (position, local or world height, scale, rotation, a UI element's anchored
// position, or any float through a setter) moved from where they are to a target over time along an easing
// curve.
//
// The system belongs to the engine, which ticks it once per frame after timed calls and routines. Each
// tween refers to its object through a handle: once the object is destroyed (or is being destroyed this
// frame) the tween is dropped without its completion callback, so a scene load ends the tweens of every
// object it removes. Time comes from the engine clock: a tween created at game time T with delay D and
// duration L starts at T + D (that is when it reads its start value, so chains of delayed tweens pick up
// where the previous one left off) and ends at the tick where game time reaches T + D + L, with the target
// value applied exactly, then its completion callback.
//
// The newest tween of a property wins: when a tween starts, every tween created before it on the same
// object that writes any of the same values (position axes, scale or rotation) is killed silently, whether
// it was running or still waiting out its delay. Float tweens never take over one another.
//
// Tweens live in one flat vector in creation order; a frame with hundreds running allocates nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {

class Engine;

class TweenSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Advances every running tween to the engine's current game time; called after timed calls and
    // routines. dt is implied by the clock.
    void Tick(float dt);

    TweenHandle MoveTo(GameObject* go, const glm::vec3& worldTarget, float duration);
    TweenHandle MoveLocal(GameObject* go, const glm::vec3& localTarget, float duration);
    TweenHandle MoveLocalY(GameObject* go, float localY, float duration);
    // World height only: x and z stay where they are, under any parent.
    TweenHandle MoveY(GameObject* go, float worldY, float duration);
    TweenHandle ScaleTo(GameObject* go, const glm::vec3& localScale, float duration);
    TweenHandle ScaleTo(GameObject* go, float uniformScale, float duration);
    // Euler degrees, interpolated per axis from the current angles. Each axis turns the short way (at most
    // 180 degrees), so a target of -10 or of 350 is the same; spin a full turn with FloatTo and a setter.
    TweenHandle RotateTo(GameObject* go, const glm::vec3& worldEuler, float duration);
    TweenHandle RotateLocalTo(GameObject* go, const glm::vec3& localEuler, float duration);
    // A UI element's anchored position: local x and y, z kept.
    TweenHandle AnchorTo(GameObject* go, const glm::vec2& anchored, float duration);
    // Calls setter with values from `from` to `to`; lives as long as owner does (nullptr: until done).
    TweenHandle FloatTo(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter);
    TweenHandle To(GameObject* owner, float from, float to, float duration, std::function<void(float)> setter) {
        return FloatTo(owner, from, to, duration, std::move(setter));
    }

    // Kills every tween of the object (its float tweens included), without completion callbacks.
    void Kill(GameObject* go);
    bool IsTweening(GameObject* go) const;
    size_t ActiveCount() const;

private:
    friend class TweenHandle;

    enum class Property : uint8_t {
        Position, LocalPosition, LocalY, WorldY, LocalScale, Rotation, LocalRotation, Anchor, Float
    };

    struct Tween {
        uint64_t id = 0;
        Handle<GameObject> target;
        bool owned = true;    // false: a float tween without an owner
        bool alive = true;
        bool started = false;
        Property property = Property::Float;
        uint8_t channels = 0;  // which values it writes, for take-over
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        int runs = 1;  // negative: endless
        float createdAt = 0.0f;
        float delay = 0.0f;
        float duration = 0.0f;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };

    TweenHandle Add(GameObject* go, Property property, const glm::vec3& to, float duration);
    Tween* Find(uint64_t id);
    const Tween* Find(uint64_t id) const;
    void Begin(size_t index, GameObject* go);
    // Writes the value for progress e (0 = start value, 1 = target); false when a float setter is missing.
    void Apply(size_t index, GameObject* go, float e);

    Engine& engine_;
    std::vector<Tween> tweens_;  // ascending id (creation order)
    uint64_t nextId_ = 1;
};

}  // namespace platform

#pragma once
// Timed removal of spawned objects (effects, popups, dead targets).
//
// Effects outlive the object that spawned them (a hit effect stays after its bullet is gone), so their
// removal belongs to no component: it is scheduled without an owner and finds its object through a
// handle, which reads empty if a scene load has already removed it.
#include "platform/scene/GameObject.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class TimedRemoval {
public:
    // Destroys `obj` once `seconds` of game time have passed; nothing happens if it is already gone.
    static void DestroyAfter(platform::GameObject* obj, float seconds);
    // How long an effect plays: the duration of its own particle system, or of its first child's when it
    // has none; kNoParticlesSeconds when neither has one.
    static float EffectDuration(const platform::GameObject* obj);
    // The duration plus the lifetime of the last particles, so a trail has faded before it is removed.
    static float EffectFadeTime(const platform::GameObject* obj);
    // Plays the effect of an object that is about to be removed (an explosion on a broken target): the
    // effect's object is switched on and taken out of its parent, keeping its place in the world, so the
    // removal of the target does not cut it short; it removes itself once its particles have faded.
    static void PlayDetached(platform::ParticleSystem* effect);

    static constexpr float kNoParticlesSeconds = 1.0f;
};

}  // namespace game

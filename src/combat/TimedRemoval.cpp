/*
 * Schedules the delayed destruction of objects and derives the delay for effects from their
 * particle systems. PlayDetached combines both: it frees an effect from its parent, starts it and
 * schedules its removal.
 */
#include "combat/TimedRemoval.h"

#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"

namespace game {

namespace {
const platform::ParticleSystem* EffectParticles(const platform::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* ps = obj->GetComponent<platform::ParticleSystem>()) return ps;
    const auto& children = obj->transform().children();
    // Only the first child is examined; a system on a later sibling or deeper down is not found,
    // and the callers then use the fixed fallback time.
    if (!children.empty()) return children.front()->gameObject()->GetComponent<platform::ParticleSystem>();
    return nullptr;
}
}  // namespace

void TimedRemoval::DestroyAfter(platform::GameObject* obj, float seconds) {
    if (!obj) return;
    obj->scene().engine().scheduler().Invoke(nullptr, seconds, [h = platform::Handle<platform::GameObject>(obj)] {
        if (platform::GameObject* g = h.Get()) g->scene().Destroy(g);
    });
}

float TimedRemoval::EffectDuration(const platform::GameObject* obj) {
    const platform::ParticleSystem* ps = EffectParticles(obj);
    return ps ? ps->duration : kNoParticlesSeconds;
}

float TimedRemoval::EffectFadeTime(const platform::GameObject* obj) {
    const platform::ParticleSystem* ps = EffectParticles(obj);
    // A particle emitted at the very end still lives its full time: duration 2 and startLifetime
    // 0.5 give 2.5 seconds.
    return ps ? ps->duration + ps->startLifetime : kNoParticlesSeconds;
}

void TimedRemoval::PlayDetached(platform::ParticleSystem* effect) {
    if (!effect) return;
    platform::GameObject* go = effect->gameObject();
    go->SetActive(true);
    go->transform().SetParent(nullptr, true);
    effect->Play();
    DestroyAfter(go, EffectFadeTime(go));
}

}  // namespace game

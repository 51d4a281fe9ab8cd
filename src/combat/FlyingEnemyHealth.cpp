/*
 * Handles two ends that share the explosion sound, the bar and HideBody: TakeItemDamage counts
 * down to a paid kill, OnContact shows a crash into the squad. Only the kill sets dead, and both
 * paths test it first, so a killed enemy cannot crash afterwards. Awake has to run before the
 * first hit, since it adds the growth and finds the reward's targets.
 */
#include "combat/FlyingEnemyHealth.h"

#include "combat/CoinReward.h"
#include "combat/TimedRemoval.h"
#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "meta/CoinPanel.h"
#include "meta/LevelDone.h"
#include "platform/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"

namespace game {

void FlyingEnemyHealth::Describe(platform::FieldList<FlyingEnemyHealth>& f) {
    f.Add("health", &FlyingEnemyHealth::health)
        .Add("coins", &FlyingEnemyHealth::coins)
        .Add("healthBar", &FlyingEnemyHealth::healthBar)
        .Add("textBonus", &FlyingEnemyHealth::textBonus)
        .Add("explosionSound", &FlyingEnemyHealth::explosionSound)
        .Add("explodeParticle", &FlyingEnemyHealth::explodeParticle)
        .Add("rend", &FlyingEnemyHealth::rend)
        .Add("levelDone", &FlyingEnemyHealth::levelDone)
        .Add("coinPanel", &FlyingEnemyHealth::coinPanel);
}

void FlyingEnemyHealth::Awake() {
    health = WrapAdd(health, ProgressStore::GetFlyEnemyHealthPoint());
    platform::Scene& scene = engine().scene();
    levelDone = scene.FindObjectOfType<LevelDone>();
    coinPanel = scene.FindObjectOfType<CoinPanel>();
}

// Switches off the listed renderers and leaves the object active, so the component keeps working
// after the body has vanished.
void FlyingEnemyHealth::HideBody() {
    for (const auto& r : rend)
        if (platform::MeshRenderer* m = r.Get()) m->SetEnabled(false);
}

void FlyingEnemyHealth::TakeItemDamage(int32_t damage) {
    if (dead) return;
    // The result is not clamped at 0: 2 left minus a damage of 3 gives -1, which the next test
    // accepts as a death.
    health = WrapSub(health, damage);
    if (health > 0) return;
    dead = true;

    DisableOwnColliders(*gameObject());
    if (platform::GameObject* bar = healthBar.Get()) bar->SetActive(false);
    // Paid before the removal is scheduled, while the enemy's own position can still place the
    // popup.
    CoinReward::Pay(levelDone, coinPanel, coins, textBonus, transform()->position());
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play(explosionSound);
    // The enemy goes in half a second, sooner than the explosion fades: the effect leaves it first.
    TimedRemoval::PlayDetached(explodeParticle.Get());
    HideBody();
    GameEvents::Count("flying_kills");

    engine().scheduler().Invoke(this, kRemoveDelay, [this] { engine().scene().Destroy(gameObject()); });
}

void FlyingEnemyHealth::OnContact(const platform::Contact& contact) {
    if (dead || !contact.other || !contact.other->CompareTag("Player")) return;
    // Played in place, not detached as in a kill, because a crash schedules no removal that would
    // take the effect away.
    if (platform::ParticleSystem* fx = explodeParticle.Get()) fx->Play();
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play(explosionSound);
    if (platform::GameObject* bar = healthBar.Get()) bar->SetActive(false);
    HideBody();
}

}  // namespace game

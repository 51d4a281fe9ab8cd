/*
 * Turns bullet hits into one death sequence. TakeDamage lowers the hit points and, on the killing
 * hit, does the immediate part itself, paying through the LevelDone and CoinPanel that Awake
 * looked up. The later part is left to the engine's scheduler: ScaleAnimation and ShowOff, then a
 * lambda that destroys the object.
 */
#include "combat/BigEnemyHealth.h"

#include "combat/CoinReward.h"
#include "combat/Enemy.h"
#include "combat/TimedRemoval.h"
#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "meta/CoinPanel.h"
#include "meta/LevelDone.h"
#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void BigEnemyHealth::Describe(platform::FieldList<BigEnemyHealth>& f) {
    f.Add("health", &BigEnemyHealth::health)
        .Add("coins", &BigEnemyHealth::coins)
        .Add("scaleOnDeath", &BigEnemyHealth::scaleOnDeath)
        .Add("scaleTime", &BigEnemyHealth::scaleTime)
        .Add("animator", &BigEnemyHealth::animator)
        .Add("rend", &BigEnemyHealth::rend)
        .Add("explotdePt", &BigEnemyHealth::explotdePt)
        .Add("levelDone", &BigEnemyHealth::levelDone)
        .Add("coinPanel", &BigEnemyHealth::coinPanel)
        .Method("ScaleAnimation", &BigEnemyHealth::ScaleAnimation)
        .Method("ShowOff", &BigEnemyHealth::ShowOff);
}

void BigEnemyHealth::Awake() {
    // Adds to the scene value instead of replacing it, so this must run once per boss: 10 in the
    // scene and a stored growth of 5 give 15.
    health = WrapAdd(health, ProgressStore::GetBigEnemyHealthPoint());
    if (auto* a = gameObject()->GetComponentInChildren<platform::Animator>()) animator = a;
    platform::Scene& scene = engine().scene();
    levelDone = scene.FindObjectOfType<LevelDone>();
    coinPanel = scene.FindObjectOfType<CoinPanel>();
}

void BigEnemyHealth::TakeDamage(int32_t damage) {
    if (dead) return;
    // The result may pass below zero: 3 points left and a hit of 5 give -2, which ends the boss
    // just as an exact 0 does.
    health = WrapSub(health, damage);
    if (health > 0) return;
    // Set before anything is paid or scheduled, so the reward, the kill count and the timed calls
    // happen once.
    dead = true;

    DisableOwnColliders(*gameObject());
    if (Enemy* enemy = GetComponent<Enemy>()) enemy->SetEnabled(false);
    if (platform::Animator* a = animator.Get()) a->SetBool("Dead", true);
    // Taken out of the boss as they start, so its removal does not cut them short.
    for (const auto& fx : explotdePt) TimedRemoval::PlayDetached(fx.Get());
    CoinReward::Pay(levelDone, coinPanel, coins, platform::TemplateRef{}, transform()->position());
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play("Explosion");
    GameEvents::Count("boss_kills");

    platform::Scheduler& scheduler = engine().scheduler();
    // The two names must match those registered in Describe. With the default scaleTime of 0.5 the
    // scaling started at 1 s ends at 1.5 s, just as the boss is hidden and removed; a longer
    // scaleTime would be cut short.
    scheduler.Invoke(this, "ScaleAnimation", kScaleDelay);
    scheduler.Invoke(this, "ShowOff", kShowOffDelay);
    scheduler.Invoke(this, kRemoveDelay, [this] { engine().scene().Destroy(gameObject()); });
}

void BigEnemyHealth::ScaleAnimation() { engine().tweens().ScaleTo(gameObject(), scaleOnDeath, scaleTime); }

void BigEnemyHealth::ShowOff() {
    for (const auto& r : rend)
        if (platform::MeshRenderer* m = r.Get()) m->SetEnabled(false);
}

}  // namespace game

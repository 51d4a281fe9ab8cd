/*
 * Turns bullet damage into a single death. Awake settles the hit points and looks up the reward's
 * targets; TakeDamage subtracts, and on the fatal hit runs the immediate effects itself and leaves
 * the later ones to the scheduler. The names passed to Invoke are the ones Describe registers, so
 * a rename has to change both.
 */
#include "combat/EnemyHealth.h"

#include "combat/CoinReward.h"
#include "combat/Enemy.h"
#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "meta/CoinPanel.h"
#include "meta/LevelDone.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void EnemyHealth::Describe(platform::FieldList<EnemyHealth>& f) {
    f.Add("health", &EnemyHealth::health)
        .Add("coins", &EnemyHealth::coins)
        .Add("textBonus", &EnemyHealth::textBonus)
        .Add("scaleOnDeath", &EnemyHealth::scaleOnDeath)
        .Add("scaleTime", &EnemyHealth::scaleTime)
        .Add("rend", &EnemyHealth::rend)
        .Add("animator", &EnemyHealth::animator)
        .Add("levelDone", &EnemyHealth::levelDone)
        .Add("coinPanel", &EnemyHealth::coinPanel)
        .Method("ScaleAnimation", &EnemyHealth::ScaleAnimation)
        .Method("ShowOff", &EnemyHealth::ShowOff);
}

void EnemyHealth::Awake() {
    // The sum goes back into the same field: a scene value of 10 and a growth of 5 give 15. A
    // second run would add the growth again.
    health = WrapAdd(health, ProgressStore::GetEnemyHealthPoint());
    // An animator found on the object or below it replaces the scene's handle; if there is none,
    // that handle stays.
    if (auto* a = gameObject()->GetComponentInChildren<platform::Animator>()) animator = a;
    platform::Scene& scene = engine().scene();
    levelDone = scene.FindObjectOfType<LevelDone>();
    coinPanel = scene.FindObjectOfType<CoinPanel>();
}

void EnemyHealth::TakeDamage(int32_t damage) {
    if (dead) return;
    health = WrapSub(health, damage);
    if (health > 0) return;
    // Set before any effect starts, so a further hit returns at the top and cannot pay or schedule
    // again.
    dead = true;

    DisableOwnColliders(*gameObject());
    if (Enemy* enemy = GetComponent<Enemy>()) enemy->SetEnabled(false);
    if (platform::Animator* a = animator.Get()) a->SetBool("Dead", true);
    CoinReward::Pay(levelDone, coinPanel, coins, textBonus, transform()->position());
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play("EnemyDead");
    GameEvents::Count("kills");

    platform::Scheduler& scheduler = engine().scheduler();
    // All three delays count from the death, not from each other. With the default scaleTime of
    // 0.5 the shrink runs from 1.0 s to 1.5 s, just when hiding and removal fall due; a longer
    // scaleTime would be cut short.
    scheduler.Invoke(this, "ScaleAnimation", kScaleDelay);
    scheduler.Invoke(this, "ShowOff", kShowOffDelay);
    scheduler.Invoke(this, kRemoveDelay, [this] { engine().scene().Destroy(gameObject()); });
}

void EnemyHealth::ScaleAnimation() { engine().tweens().ScaleTo(gameObject(), scaleOnDeath, scaleTime); }

void EnemyHealth::ShowOff() {
    for (const auto& r : rend)
        if (platform::MeshRenderer* m = r.Get()) m->SetEnabled(false);
}

}  // namespace game

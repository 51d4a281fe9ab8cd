/*
 * Mirrors an enemy's hit points into an image by polling: Start resolves both handles and records
 * the full value, Update divides the current value by it. If the image or the enemy is missing,
 * Start logs it and Update returns early.
 */
#include "combat/FlyingHealthBar.h"

#include "combat/FlyingEnemyHealth.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

void FlyingHealthBar::Describe(platform::FieldList<FlyingHealthBar>& f) {
    f.Add("enemyBig", &FlyingHealthBar::enemyBig)
        .Add("healthBar", &FlyingHealthBar::healthBar)
        .Add("enemy", &FlyingHealthBar::enemy)
        .Add("maxHealth", &FlyingHealthBar::maxHealth)
        .Add("currentHealth", &FlyingHealthBar::currentHealth);
}

void FlyingHealthBar::Start() {
    healthBar = GetComponent<platform::Image>();
    platform::GameObject* target = enemyBig.Get();
    enemy = target ? target->GetComponent<FlyingEnemyHealth>() : nullptr;
    if (!healthBar || !enemy) {
        platform::Log::Error("FlyingHealthBar on \"" + gameObject()->name + "\": " +
                             (!healthBar ? "no Image on the bar" : "enemyBig has no FlyingEnemyHealth"));
        return;
    }
    // Read in Start, once FlyingEnemyHealth::Awake has added the growth. A scene value of 10 plus
    // 4 makes 14 the full value, so 7 left fills 0.5 of the bar.
    maxHealth = static_cast<float>(enemy->health);
}

void FlyingHealthBar::Update() {
    // A removed enemy reads empty: the bar stays as it was last drawn.
    FlyingEnemyHealth* target = enemy.Get();
    platform::Image* image = healthBar.Get();
    if (!target || !image) return;
    currentHealth = static_cast<float>(target->health);
    // A full value of 0 or below has no share to show.
    image->fillAmount = maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
}

}  // namespace game

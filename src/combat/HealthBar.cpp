#include "combat/HealthBar.h"

#include "combat/BigEnemyHealth.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace game {

void HealthBar::Describe(platform::FieldList<HealthBar>& f) {
    f.Add("enemyBig", &HealthBar::enemyBig)
        .Add("healthBar", &HealthBar::healthBar)
        .Add("enemy", &HealthBar::enemy)
        .Add("maxHealth", &HealthBar::maxHealth)
        .Add("currentHealth", &HealthBar::currentHealth);
}

void HealthBar::Start() {
    healthBar = GetComponent<platform::Image>();
    platform::GameObject* boss = enemyBig.Get();
    enemy = boss ? boss->GetComponent<BigEnemyHealth>() : nullptr;
    if (!healthBar || !enemy) {
        platform::Log::Error("HealthBar on \"" + gameObject()->name + "\": " +
                             (!healthBar ? "no Image on the bar" : "enemyBig has no BigEnemyHealth"));
        return;
    }
    maxHealth = static_cast<float>(enemy->health);
}

void HealthBar::Update() {
    // A removed boss reads empty: the bar stays as it was last drawn.
    BigEnemyHealth* boss = enemy.Get();
    platform::Image* image = healthBar.Get();
    if (!boss || !image) return;
    currentHealth = static_cast<float>(boss->health);
    // A full value of 0 or below has no share to show.
    image->fillAmount = maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f;
}

}  // namespace game

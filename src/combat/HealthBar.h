#pragma once
// The boss's bar: the own image filled to the boss's remaining share of the hit points it had when the
// bar started. Once the boss has been removed the bar keeps its last value.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace game {

class BigEnemyHealth;

class HealthBar final : public platform::Component {
public:
    platform::Handle<platform::GameObject> enemyBig;  // the boss
    platform::Handle<platform::Image> healthBar;      // own image, taken at start
    platform::Handle<BigEnemyHealth> enemy;           // the boss's hit points, taken at start
    float maxHealth = 0.0f;
    float currentHealth = 0.0f;

    static void Describe(platform::FieldList<HealthBar>& f);

    void Start() override;
    void Update() override;
};

}  // namespace game

#pragma once
// A flying enemy's small bar: the own image filled to the enemy's remaining share of the hit points it had
// when the bar started. Once the enemy has been removed the bar keeps its last value.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
class Image;
}  // namespace platform

namespace game {

class FlyingEnemyHealth;

class FlyingHealthBar final : public platform::Component {
public:
    platform::Handle<platform::GameObject> enemyBig;  // the flying enemy
    platform::Handle<platform::Image> healthBar;      // own image, taken at start
    platform::Handle<FlyingEnemyHealth> enemy;        // the enemy's hit points, taken at start
    float maxHealth = 0.0f;
    float currentHealth = 0.0f;

    static void Describe(platform::FieldList<FlyingHealthBar>& f);

    void Start() override;
    void Update() override;
};

}  // namespace game

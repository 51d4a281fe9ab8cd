#pragma once
// Hit points of a ground enemy. Bullets call TakeDamage; at 0 or below the enemy dies once: collider and
// charge off, death pose, the coin reward with its "+coins" popup, the death sound, then it shrinks
// (after 1 s), hides (after 1.5 s) and is removed (after 1.5 s).
//
// Up to seven bullets of one volley can land in the same physics step, so every later hit on a dead enemy
// is ignored: the reward is paid exactly once per kill. Hit points are the scene value plus the stored
// growth of the enemies, fixed when the enemy is created.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Animator;
class MeshRenderer;
}  // namespace platform

namespace game {

class LevelDone;
class CoinPanel;

class EnemyHealth final : public platform::Component {
public:
    static constexpr float kScaleDelay = 1.0f;
    static constexpr float kShowOffDelay = 1.5f;
    static constexpr float kRemoveDelay = 1.5f;

    int32_t health = 10;
    int32_t coins = 0;
    platform::TemplateRef textBonus;
    glm::vec3 scaleOnDeath{0.0f};
    float scaleTime = 0.5f;
    std::vector<platform::Handle<platform::MeshRenderer>> rend;
    platform::Handle<platform::Animator> animator;
    platform::Handle<LevelDone> levelDone;
    platform::Handle<CoinPanel> coinPanel;
    bool dead = false;

    static void Describe(platform::FieldList<EnemyHealth>& f);

    void Awake() override;

    void TakeDamage(int32_t damage);
    // Death effects, run by timed calls.
    void ScaleAnimation();
    void ShowOff();
};

}  // namespace game

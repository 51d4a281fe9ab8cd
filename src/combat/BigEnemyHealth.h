#pragma once
// Hit points of the boss. Bullets call TakeDamage; at 0 or below the boss dies once: collider and charge
// off, death pose, its explosion effects, the coin reward (no "+coins" popup for the boss), the
// "Explosion" sound, then it changes scale (after 1 s), hides (after 1.5 s) and is removed (after 1.5 s).
//
// Several bullets of one volley can land in the same physics step, so every later hit on a dead boss is
// ignored. Hit points are the scene value plus the stored growth of the boss, fixed when it is created.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Animator;
class MeshRenderer;
class ParticleSystem;
}  // namespace platform

namespace game {

class LevelDone;
class CoinPanel;

class BigEnemyHealth final : public platform::Component {
public:
    static constexpr float kScaleDelay = 1.0f;
    static constexpr float kShowOffDelay = 1.5f;
    static constexpr float kRemoveDelay = 1.5f;

    int32_t health = 10;
    int32_t coins = 0;
    glm::vec3 scaleOnDeath{0.0f};
    float scaleTime = 0.5f;
    platform::Handle<platform::Animator> animator;
    std::vector<platform::Handle<platform::MeshRenderer>> rend;
    std::vector<platform::Handle<platform::ParticleSystem>> explotdePt;
    platform::Handle<LevelDone> levelDone;
    platform::Handle<CoinPanel> coinPanel;
    bool dead = false;

    static void Describe(platform::FieldList<BigEnemyHealth>& f);

    void Awake() override;

    void TakeDamage(int32_t damage);
    // Death effects, run by timed calls.
    void ScaleAnimation();
    void ShowOff();
};

}  // namespace game

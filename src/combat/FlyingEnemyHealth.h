#pragma once
// Hit points of a flying enemy and its two ends.
//
// Bullets call TakeItemDamage; at 0 or below it dies once: collider and bar off, the coin reward with its
// "+coins" popup, the explosion (sound and effect), the body hidden, and the enemy removed half a second
// later. Several bullets of one volley can land in the same step: later hits on a dead enemy are ignored.
//
// Touching the squad (tag "Player") it crashes: explosion, bar and body hidden, nothing paid. Its collider
// stays on and it stays in the scene; whether the touch ends the run is the squad's business (the enemy
// carries the tag "Enemies").
//
// Hit points are the scene value plus the stored growth of the flying enemies, fixed when it is created.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace platform

namespace game {

class LevelDone;
class CoinPanel;

class FlyingEnemyHealth final : public platform::Component {
public:
    static constexpr float kRemoveDelay = 0.5f;

    int32_t health = 10;
    int32_t coins = 0;
    platform::Handle<platform::GameObject> healthBar;  // the bar display, hidden at either end
    platform::TemplateRef textBonus;
    std::string explosionSound;
    platform::Handle<platform::ParticleSystem> explodeParticle;
    std::vector<platform::Handle<platform::MeshRenderer>> rend;
    platform::Handle<LevelDone> levelDone;
    platform::Handle<CoinPanel> coinPanel;
    bool dead = false;

    static void Describe(platform::FieldList<FlyingEnemyHealth>& f);

    void Awake() override;
    void OnContact(const platform::Contact& contact) override;

    void TakeItemDamage(int32_t damage);

private:
    void HideBody();
};

}  // namespace game

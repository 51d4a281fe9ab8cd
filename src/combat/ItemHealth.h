#pragma once
// Hit points of a destructible obstacle, shown on its label every frame. Bullets call TakeItemDamage; at
// 0 or below the item breaks once: collider and label off, the coin reward (health / 5, fixed when the
// item is created) with its "+coins" popup, the explosion sound and effect (taken out of the item so that
// it plays to its end), the body hidden, and the item removed half a second later. Further hits on a broken item are ignored, however many bullets of the
// same volley land in the same step.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class MeshRenderer;
class ParticleSystem;
class WorldText;
}  // namespace platform

namespace game {

class LevelDone;
class CoinPanel;

class ItemHealth final : public platform::Component {
public:
    static constexpr int32_t kHealthPerCoin = 5;
    static constexpr float kRemoveDelay = 0.5f;

    int32_t health = 10;
    int32_t coins = 0;  // health / 5 when created; a scene value is replaced
    platform::TemplateRef textBonus;
    std::string explosionSound;
    platform::Handle<platform::WorldText> healthText;
    platform::Handle<platform::ParticleSystem> explodeParticle;
    std::vector<platform::Handle<platform::MeshRenderer>> rend;
    platform::Handle<LevelDone> levelDone;
    platform::Handle<CoinPanel> coinPanel;
    bool dead = false;

    static void Describe(platform::FieldList<ItemHealth>& f);

    void Awake() override;
    void Update() override;

    void TakeItemDamage(int32_t damage);
};

}  // namespace game

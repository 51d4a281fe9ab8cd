/*
 * Settles a destroyed target: DisableOwnColliders takes it out of the physics, and Pay spreads its
 * coins over the counters. Both are stateless, so paying once per target is up to the caller; the
 * boss guards this with its dead flag.
 */
#include "combat/CoinReward.h"

#include <string>
#include <vector>

#include "combat/TextBonus.h"
#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "meta/CoinPanel.h"
#include "meta/LevelDone.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace game {

void CoinReward::Pay(const platform::Handle<LevelDone>& levelDone, const platform::Handle<CoinPanel>& coinPanel,
                     int32_t coins, const platform::TemplateRef& popup, const glm::vec3& position) {
    if (CoinPanel* panel = coinPanel.Get()) panel->CoinsAnimation();
    // Counts targets, not coins: one worth 20 still raises it by 1.
    if (LevelDone* done = levelDone.Get()) done->bonusCount = WrapAdd(done->bonusCount, 1);
    LevelDone::LevelCoins(coins);
    UIManager::AddCoins(coins);
    GameEvents::Count("coins_paid_targets", coins);
    if (popup.doc) {
        std::string label(1, '+');
        label.append(std::to_string(coins));
        TextBonus::Spawn(popup, position, label);
    }
}

void DisableOwnColliders(platform::GameObject& go) {
    std::vector<platform::Collider*> colliders;  // collected first: switching off may touch the list
    // Looks at this object's own components only; colliders on its children stay on. The cast to
    // the base class catches every kind of collider.
    for (const auto& c : go.components())
        if (auto* col = dynamic_cast<platform::Collider*>(c.get())) colliders.push_back(col);
    for (platform::Collider* col : colliders) col->SetEnabled(false);
}

}  // namespace game

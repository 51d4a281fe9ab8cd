#pragma once
// What a destroyed target does with its coins, the same for every kind of target: pulse the coin counter,
// raise the kill meter by one, add the coins to the run's tally and to the wallet, and leave a floating
// "+coins" label at the target (targets that show no label pass an empty popup template).
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class LevelDone;
class CoinPanel;

// Switches off every collider on the object: a broken target takes no more hits and touches nothing.
void DisableOwnColliders(platform::GameObject& go);

class CoinReward {
public:
    // levelDone and coinPanel may be empty (a scene without the level-complete screen): their parts are
    // skipped, the tally and the wallet are still paid.
    static void Pay(const platform::Handle<LevelDone>& levelDone, const platform::Handle<CoinPanel>& coinPanel,
                    int32_t coins, const platform::TemplateRef& popup, const glm::vec3& position);
};

}  // namespace game

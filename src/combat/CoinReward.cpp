#include "combat/CoinReward.h"

#include <string>

#include "combat/TextBonus.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "meta/CoinPanel.h"
#include "meta/LevelDone.h"

namespace game {

void CoinReward::Pay(const platform::Handle<LevelDone>& levelDone, const platform::Handle<CoinPanel>& coinPanel,
                     int32_t coins, const platform::TemplateRef& popup, const glm::vec3& position) {
    if (CoinPanel* panel = coinPanel.Get()) panel->CoinsAnimation();
    if (LevelDone* done = levelDone.Get()) done->bonusCount = WrapAdd(done->bonusCount, 1);
    LevelDone::LevelCoins(coins);
    UIManager::AddCoins(coins);
    if (popup.doc) {
        std::string label(1, '+');
        label.append(std::to_string(coins));
        TextBonus::Spawn(popup, position, label);
    }
}

}  // namespace game

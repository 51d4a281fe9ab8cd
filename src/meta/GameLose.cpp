#include "meta/GameLose.h"

#include <string>

#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "core/WrapMath.h"
#include "meta/LevelDone.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace game {

void GameLose::Start() {
    UIManager::onGameoverSet.Add(this, "LoseCoins", [this] { LoseCoins(); });
}

void GameLose::OnDestroy() { UIManager::onGameoverSet.Remove(this, "LoseCoins"); }

void GameLose::Update() {
    // Bullets still in flight when the run was lost can break targets: that too belongs to the lost run.
    if (forfeited_ && LevelDone::LEVELCOINS != 0) LoseCoins();
    // Until the forfeit the line shows what is at stake; afterwards what was taken.
    if (!forfeited_) levelCoin = LevelDone::LEVELCOINS;
    if (platform::Text* t = coinsText.Get()) t->text = std::to_string(levelCoin);
}

void GameLose::LoseCoins() {
    // The tally, read now: a second forfeit takes nothing more, since the tally is cleared below.
    const int32_t amount = LevelDone::LEVELCOINS;
    UIManager::DecreaseCoins(amount);
    GameEvents::Count("coins_forfeited", amount);
    ProgressStore::SaveLevelCoins(0);
    if (LevelDone* done = engine().scene().FindObjectOfType<LevelDone>()) done->coins = 0;
    LevelDone::LEVELCOINS = 0;
    levelCoin = forfeited_ ? WrapAdd(levelCoin, amount) : amount;
    forfeited_ = true;
}

}  // namespace game

#include "meta/GameLose.h"

#include <string>

#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "meta/LevelDone.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace game {

void GameLose::Update() {
    levelCoin = LevelDone::LEVELCOINS;
    if (platform::Text* t = coinsText.Get()) t->text = std::to_string(levelCoin);
}

void GameLose::LoseCoins() {
    // The tally, read now: a second press forfeits nothing more, since the tally is cleared below.
    UIManager::DecreaseCoins(LevelDone::LEVELCOINS);
    ProgressStore::SaveLevelCoins(0);
    if (LevelDone* done = engine().scene().FindObjectOfType<LevelDone>()) done->coins = 0;
    LevelDone::LEVELCOINS = 0;
    levelCoin = 0;
}

}  // namespace game

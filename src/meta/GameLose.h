#pragma once
// The game-over screen's coin line and the forfeit. The wallet already holds what the run earned (each
// kill pays at once); leaving the screen through its button takes exactly that back.
//
// The amount is the run's tally, LevelDone::LEVELCOINS, not the stored "LEVELCOINS": the per-frame repair
// of stored defaults turns a stored 0 into 1, and forfeiting that would take a coin the run never earned
// (a wallet of 0 would drop to -1). The label shows the same amount, so the player sees what is taken.
#include <cstdint>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace game {

class GameLose final : public platform::Component {
public:
    platform::Handle<platform::Text> coinsText;
    int32_t levelCoin = 0;  // the run's coins as last shown

    static void Describe(platform::FieldList<GameLose>& f) {
        f.Add("coinsText", &GameLose::coinsText)
            .Add("levelCoin", &GameLose::levelCoin)
            .Method("LoseCoins", &GameLose::LoseCoins);
    }

    void Update() override;
    void LoseCoins();
};

}  // namespace game

#pragma once
// The game-over screen's coin line and the forfeit. The wallet already holds what the run earned (each
// kill pays at once); the forfeit takes exactly that back as soon as the game-over screen opens, so a
// player who quits there (or whose game is killed there) does not keep it; coins that bullets still in
// flight earn afterwards are taken too, in the frame they come. The label shows what was forfeited.
// LoseCoins may also be wired to a control; a second forfeit takes nothing more.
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

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void LoseCoins();

private:
    bool forfeited_ = false;
};

}  // namespace game

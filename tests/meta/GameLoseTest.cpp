// The game-over forfeit takes back exactly what the run earned.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/GameLose.h"
#include "meta/LevelDone.h"
#include "meta/RewardScene.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using testing::RewardSceneFixture;

class GameLoseTest : public RewardSceneFixture {
protected:
    std::string shown() { return Find("LoseCoinsText")->GetComponent<platform::Text>()->text; }
};

TEST_F(GameLoseTest, TheGameOverScreenForfeitsWhatTheRunEarnedAsItOpens) {
    struct Case {
        int32_t wallet;        // before the run
        std::vector<int32_t> kills;
        int32_t walletAfter;
    };
    const Case cases[] = {
        {0, {}, 0},            // the stored level coins read 1 after the repair, but nothing was earned
        {100, {}, 100},
        {20, {3, 4}, 20},      // earned 7, forfeits 7
        {INT32_MIN, {1}, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wallet " << c.wallet << ", kills " << c.kills.size());
        store().SetInt("COINS", c.wallet);
        Load();
        ASSERT_EQ(UIManager::COINS, c.wallet);
        int32_t earned = 0;
        for (int32_t k : c.kills) {
            Kill(k);
            earned += k;
        }
        Frames(1);
        EXPECT_EQ(shown(), std::to_string(earned)) << "what is at stake, before the screen opens";
        UIManager::instance->SetGameover();
        // Taken at once, not when a control is pressed: quitting here keeps nothing.
        EXPECT_EQ(UIManager::COINS, c.walletAfter);
        EXPECT_EQ(store().GetInt("COINS"), c.walletAfter);
        EXPECT_EQ(LevelDone::LEVELCOINS, 0);
        EXPECT_EQ(GameEvents::Get("coins_forfeited"), earned);
        Frames(3);
        EXPECT_EQ(shown(), std::to_string(earned)) << "the line shows what was forfeited";
        // A control wired to the forfeit takes nothing more.
        Press("LoseButton");
        EXPECT_EQ(UIManager::COINS, c.walletAfter);
        EXPECT_EQ(shown(), std::to_string(earned));
        GameEvents::Reset();
    }
}

TEST_F(GameLoseTest, CoinsEarnedAfterTheRunWasLostAreForfeitedToo) {
    store().SetInt("COINS", 50);
    Load();
    Kill(4);
    UIManager::instance->SetGameover();
    ASSERT_EQ(UIManager::COINS, 50);
    Kill(3);  // a bullet still in flight breaks a crate
    Frames(1);
    EXPECT_EQ(UIManager::COINS, 50);
    EXPECT_EQ(LevelDone::LEVELCOINS, 0);
    EXPECT_EQ(shown(), "7");
}

TEST_F(GameLoseTest, ForfeitClearsTheStoredTallyAndTheMeterCopy) {
    Load();
    Kill(7);
    Frames(1);
    ASSERT_EQ(levelDone().coins, 7);
    Find("Lose")->GetComponent<GameLose>()->LoseCoins();
    EXPECT_EQ(store().GetInt("LEVELCOINS"), 0);
    EXPECT_EQ(levelDone().coins, 0);
    EXPECT_EQ(LevelDone::LEVELCOINS, 0);
}

}  // namespace
}  // namespace game

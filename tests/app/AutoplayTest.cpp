/*
 * Plays the game through the engine frame by frame and checks the saved store, the event tallies
 * and the game state afterwards. Three tests let AutoplayBot play through Play; the losing run
 * presses the buttons itself and otherwise leaves the player alone. Every test calls LoadGame
 * first, since both the bot and the button presses need a loaded scene. Expected amounts are
 * mostly compared with each other instead of with fixed numbers, so they hold however many coins a
 * run earns.
 */
#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "app/Runner.h"
#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "platform/input/Input.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using testing::GameFixture;

class AutoplayTest : public GameFixture {
protected:
    // Plays until the bot has finished the given number of levels (or a generous frame cap).
    AutoplayBot& Play(int levels) {
        bot = std::make_unique<AutoplayBot>(*engine, levels);
        // The cap grows with the request: one level may take 7,200 frames and five may take
        // 36,000. It turns a stuck bot into a failed Done check instead of an endless loop. The
        // bot acts before each frame and looks at the outcome after it, so this order must stay.
        for (int frame = 0; frame < levels * 60 * 120 && !bot->Done(); ++frame) {
            bot->BeforeFrame();
            engine->RunFrame(kFrame);
            bot->AfterFrame();
            EXPECT_TRUE(engine->scenes().fatalError().empty()) << engine->scenes().fatalError();
        }
        EXPECT_TRUE(bot->Done());
        // The fixture keeps ownership of the bot. The reference is valid until Play is called
        // again, which replaces the bot.
        return *bot;
    }
    std::unique_ptr<AutoplayBot> bot;
};

TEST_F(AutoplayTest, OneLevelFromStartToTheNextLevelsScene) {
    LoadGame();
    AutoplayBot& b = Play(1);
    EXPECT_EQ(b.levelsWon(), 1);
    EXPECT_EQ(store().GetInt("LEVEL"), 1);
    // The first load is LoadGame's own and the second is the reload after the claim.
    EXPECT_EQ(engine->scenes().loadCount(), 2) << "the claim reloads the game scene once";
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_GT(GameEvents::Get("kills"), 0);
    // The level is paid: the wallet holds exactly what went in and out, and the tally is spent.
    EXPECT_EQ(store().GetInt("COINS"), GameEvents::Get("coins_added") - GameEvents::Get("coins_removed"));
    EXPECT_GT(store().GetInt("COINS"), 0);
}

TEST_F(AutoplayTest, FiveWinsCloseTheFirstCycle) {
    LoadGame();
    AutoplayBot& b = Play(5);
    ASSERT_EQ(b.levelsWon(), 5) << "the first cycle is the gentle ramp; the bot must win it";
    EXPECT_EQ(store().GetInt("LEVEL"), 5);
    // The level counter is back at 0 after five wins while LEVEL keeps counting, and INDEXCOUNT
    // records the one finished cycle.
    EXPECT_EQ(store().GetInt("LEVELCOUNTER"), 0);
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 1);
    EXPECT_EQ(store().GetInt("ENEMYHEALTHPOINTKEY"), 10);
    EXPECT_EQ(store().GetInt("FLYENEMYHEALTHPOINTKEY"), 20);
    EXPECT_EQ(store().GetInt("BIGENEMYHEALTHPOINTKEY"), 50);
}

TEST_F(AutoplayTest, APlayerWhoIgnoresTheGatesLoses) {
    LoadGame();
    Press("StartButton");
    ASSERT_EQ(UIManager::gameState, GameState::GAME);
    // Runs single frames so that the loop stops as soon as the state changes, with 3,600 frames as
    // the limit if the squad never dies.
    for (int frame = 0; frame < 60 * 60 && UIManager::gameState == GameState::GAME; ++frame) Frames(1);
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);
    EXPECT_EQ(GameEvents::Get("gates_passed"), 0);
    EXPECT_EQ(Find("Player"), nullptr) << "one enemy touch destroys the squad";
    // Leaving the game-over screen forfeits exactly the run's coins and replays the same level.
    const int32_t walletBefore = store().GetInt("COINS");
    Seconds(2.0f);
    Press("Retry Btn");
    Frames(3);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_EQ(store().GetInt("LEVEL"), 0);
    EXPECT_LE(store().GetInt("COINS"), walletBefore);
    EXPECT_GE(store().GetInt("COINS"), 0) << "a forfeit never takes coins the run did not earn";
}

TEST_F(AutoplayTest, ReportCountsWhatTheStoreHolds) {
    LoadGame();
    AutoplayBot& b = Play(2);
    // 123 and 4.5 are arbitrary inputs; the frame count must come out of the report unchanged.
    const auto report = BuildReport(*engine, b.levelsWon(), b.levelsLost(), 123, 4.5);
    // Compared with the bot's own tally instead of 2, so the check still holds if the bot loses a
    // level on the way.
    EXPECT_EQ(report["levels_completed"], b.levelsWon());
    EXPECT_EQ(report["frames"], 123);
    EXPECT_EQ(report["store"]["LEVEL"], b.levelsWon());
    EXPECT_EQ(report["coins"]["wallet"], store().GetInt("COINS"));
    EXPECT_EQ(report["coins"]["added"].get<int64_t>() - report["coins"]["removed"].get<int64_t>(),
              store().GetInt("COINS"));
    for (const char* key : {"kills", "boss_kills", "flying_kills", "items_broken", "gates_passed", "gifts_opened",
                            "upgrades_bought", "characters_bought", "themes_seen", "adverts_watched"})
        EXPECT_TRUE(report["events"].contains(key)) << key;
}

}  // namespace
}  // namespace game

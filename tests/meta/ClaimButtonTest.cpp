// The level-complete claim: the doubling toggle and its label, and the two ways to claim.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/ClaimButton.h"
#include "meta/LevelDone.h"
#include "meta/RewardScene.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "sdk/MineSDKManager.h"

namespace game {
namespace {

using platform::Text;
using platform::Toggle;
using testing::RewardSceneFixture;

class ClaimButtonTest : public RewardSceneFixture {
protected:
    std::string label() { return Find("ClaimLabel")->GetComponent<Text>()->text; }
    Toggle& toggle() { return *Find("DoubleToggle")->GetComponent<Toggle>(); }
    int RewardRequests() { return sdkHost->Count(SendAndroid::ShowRewardedVideo); }
    // A run that earned 50 coins and reached multiplier 3, sitting on the level-complete screen.
    void FinishRunWith50AtX3() {
        for (int i = 0; i < 5; ++i) Kill(10);
        levelDone().multiB = 3;
        UIManager::instance->SetLevelComplete();
        Frames(1);
        ASSERT_EQ(UIManager::COINS, 50);
    }
};

TEST_F(ClaimButtonTest, ToggleAndLabelStartFromStoredLevel) {
    struct Case {
        int level;
        bool on;
        const char* label;
    };
    // The switch lies between levels 2 and 3: both sides are covered, and 12 stands for the levels
    // well above it.
    const Case cases[] = {{0, false, "普通收集"}, {1, false, "普通收集"}, {2, false, "普通收集"},
                          {3, true, "X2 普通收集"}, {12, true, "X2 普通收集"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store().SetInt("LEVEL", c.level);
        // The toggle takes its state from the stored level while the scene loads, so the level has
        // to be written first.
        Load();
        EXPECT_EQ(toggle().isOn(), c.on);
        EXPECT_EQ(label(), c.label);
    }
}

TEST_F(ClaimButtonTest, SwitchingTheToggleRelabels) {
    store().SetInt("LEVEL", 3);
    Load();
    // Pressed twice to cover both directions, starting from on because the level is 3.
    Press("DoubleToggle");
    EXPECT_FALSE(toggle().isOn());
    EXPECT_EQ(label(), "普通收集");
    Press("DoubleToggle");
    EXPECT_TRUE(toggle().isOn());
    EXPECT_EQ(label(), "X2 普通收集");
}

TEST_F(ClaimButtonTest, ToggleOnClaimsDoubleAfterRewardedVideoAndMovesOn) {
    store().SetInt("LEVEL", 3);
    Load();
    FinishRunWith50AtX3();
    // Taken before the press, because levelDone() afterwards returns the object of the reloaded
    // scene. The handle turning false proves that the old one was destroyed.
    platform::Handle<LevelDone> oldRun(&levelDone());
    Press("ClaimButton");
    EXPECT_EQ(RewardRequests(), 1);
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);
    // The total is coins times multiplier times two: 50 × 3 × 2 = 300.
    EXPECT_EQ(UIManager::COINS, 300) << "50 earned during the run, 250 more from the doubled claim";
    EXPECT_EQ(store().GetInt("COINS"), 300);
    EXPECT_EQ(LevelDone::LEVELCOINS, 0);
    EXPECT_FALSE(oldRun) << "the game was reloaded for the next level";
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    // The new scene starts again at multiplier 1, so the 3 from the finished run does not carry
    // over.
    EXPECT_EQ(levelDone().multiB, 1);
}

TEST_F(ClaimButtonTest, ToggleOffClaimsPlainWithoutAdvert) {
    // Level 1 starts with the toggle off, so the test need not press it.
    store().SetInt("LEVEL", 1);
    Load();
    FinishRunWith50AtX3();
    platform::Handle<LevelDone> oldRun(&levelDone());
    Press("ClaimButton");
    EXPECT_EQ(RewardRequests(), 0);
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 0);
    // 50 × 3 = 150, of which 50 were already in the wallet, so the claim adds 100 and not 150.
    EXPECT_EQ(UIManager::COINS, 150);
    EXPECT_EQ(LevelDone::LEVELCOINS, 0);
    EXPECT_FALSE(oldRun);
}

TEST_F(ClaimButtonTest, PlainClaimAtMultiplierOneKeepsTheWallet) {
    Load();
    Kill(40);
    Press("ClaimButton");
    // With multiplier 1 the total is 40 × 1 = 40, which the wallet already holds, so the claim
    // adds nothing.
    EXPECT_EQ(UIManager::COINS, 40);
}

// The special video the host may ask for in place of a plain claim: "1" doubles, anything else (or a
// second press while it is unanswered) claims plainly, and an answer that comes later pays nothing.
TEST_F(ClaimButtonTest, AHiddenVideoDoublesOnOneAndOtherwiseTheClaimStillGoesThrough) {
    struct Case {
        const char* what;
        const char* answer;  // empty: the host never answers
        bool pressAgain;
        int32_t coins;
    };
    const Case cases[] = {{"watched", "1", false, 300},
                          {"failed", "0", false, 150},
                          {"skipped", "2", false, 150},
                          {"unanswered, pressed again", "", true, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so both the static wallet and the stored one go back to
        // zero; otherwise the 300 of the first case would carry into the second.
        UIManager::COINS = 0;
        store().SetInt("COINS", 0);
        // At level 1 the toggle is off, which makes this a plain claim, the kind that the hidden
        // video can replace.
        store().SetInt("LEVEL", 1);
        sdkHost->flags["getHiddenVideoFlag"] = true;
        sdkHost->videoAnswer = c.answer;
        Load();
        FinishRunWith50AtX3();
        // Forgets what was recorded while loading and playing, so the count below covers this
        // claim alone.
        sdkHost->Clear();
        Press("ClaimButton");
        EXPECT_EQ(sdkHost->Count(SendAndroid::showHiddenVideo), 1);
        if (c.pressAgain) {
            // With no answer the claim stays open on this screen, and the second press is what
            // completes it, at the plain 150.
            EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE) << "waits for the video";
            Press("ClaimButton");
            EXPECT_EQ(sdkHost->Count(SendAndroid::showHiddenVideo), 1) << "the second press asks for nothing";
        }
        EXPECT_EQ(UIManager::gameState, GameState::MENU);
        EXPECT_EQ(UIManager::COINS, c.coins);
        // A late or repeated "1" finds nothing to pay.
        testing::RecordingHost::Reply(7, "1");
        testing::RecordingHost::Reply(7, "1");
        // Gives a late payment time to show up before the wallet, the state and the stored coins
        // are checked again.
        Frames(3);
        EXPECT_EQ(UIManager::COINS, c.coins);
        EXPECT_EQ(UIManager::gameState, GameState::MENU);
        EXPECT_EQ(store().GetInt("COINS"), c.coins);
    }
}

TEST_F(ClaimButtonTest, AVideoAnsweredAfterTheScreenIsGoneDoesNothing) {
    // Level 3 turns the toggle on, so the claim asks for the rewarded video and waits for its
    // answer.
    store().SetInt("LEVEL", 3);
    sdkHost->videoAnswer = "";  // the host answers late
    Load();
    FinishRunWith50AtX3();
    Press("ClaimButton");
    EXPECT_EQ(RewardRequests(), 1);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    // The game moves on without the video (here: a reload of the scene), then the answer arrives.
    Load();
    // Both values are taken after the reload, so they describe the new scene. The load count is
    // needed as well, because a wrong move to the next level could leave the coins unchanged.
    const int32_t coins = UIManager::COINS;
    const int loads = engine->scenes().loadCount();
    testing::RecordingHost::Reply(7, "1");
    Frames(3);
    EXPECT_EQ(UIManager::COINS, coins);
    EXPECT_EQ(engine->scenes().loadCount(), loads) << "no switch to the next level";
}

}  // namespace
}  // namespace game

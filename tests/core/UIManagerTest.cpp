/*
 * Runs the whole game scene and checks the screen manager: which screen shows, when it takes
 * presses, which adverts it asks for and how coins reach labels and store. The tests load the
 * game, switch screens through controls or the manager's own methods, let time pass, then read the
 * static state, the canvases and the recorded SDK requests. State, coins and handler lists are
 * static and outlive a scene, so a handler added by a test has to be removed again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "meta/Audio_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::CanvasGroup;
using platform::Text;
using testing::GameFixture;

class UIManagerTest : public GameFixture {
protected:
    // Looked up on each call, since a reload puts another manager behind the static instance.
    UIManager& ui() { return *UIManager::instance.Get(); }

    // Exactly one screen shown (opaque, blocking, and interactive once settled) and it is the one of the
    // current state.
    void ExpectOnlyScreen(GameState state, bool settled = true) {
        // The list is indexed by the number of the GameState, so canvases and enum must keep the
        // same order, and a new state needs its canvas at the matching place.
        const auto& cgs = ui().canvases;
        ASSERT_EQ(cgs.size(), 6u);
        for (size_t i = 0; i < cgs.size(); ++i) {
            CanvasGroup* cg = cgs[i].Get();
            ASSERT_NE(cg, nullptr) << i;
            const bool shown = static_cast<int>(i) == static_cast<int>(state);
            EXPECT_EQ(cg->alpha, shown ? 1.0f : 0.0f) << i;
            EXPECT_EQ(cg->interactable, shown && settled) << i;
            EXPECT_EQ(cg->blocksRaycasts, shown) << i;
        }
        EXPECT_EQ(UIManager::gameState, state);
        // A banner request made at any time since the last sdkHost->Clear() satisfies this, so a
        // test that checks several switches must clear between them.
        bool banner = false;
        for (const auto& r : sdkHost->requests) banner |= r.code == SendAndroid::BannerAD && r.msg == "0";
        EXPECT_TRUE(banner);
    }
    std::string Label(const char* name) { return Find(name)->GetComponent<Text>()->text; }
    bool SoundPlaying(const std::string& name) {
        for (auto& s : Audio_Manager::instance->sounds)
            if (s.name == name) return s.Source && s.Source->isPlaying();
        return false;
    }
};

TEST_F(UIManagerTest, StartsInMenuAndStartControlEntersGame) {
    store().SetInt("LEVEL", 0);
    LoadGame();
    ExpectOnlyScreen(GameState::MENU, false);
    Press("StartButton");
    ExpectOnlyScreen(GameState::GAME, false);
    EXPECT_EQ(Label("LevelText"), "1");
    EXPECT_LT(ui().progressBar->value(), 0.01f) << "the bar starts from 0 (two frames of running have passed)";
    EXPECT_TRUE(SoundPlaying(ui().startSound));
}

TEST_F(UIManagerTest, LevelLabelShowsStoredLevelPlusOne) {
    store().SetInt("LEVEL", 5);
    LoadGame();
    ui().SetGame();
    EXPECT_EQ(Label("LevelText"), "6");
}

TEST_F(UIManagerTest, EverySwitchShowsOneScreen) {
    LoadGame();
    struct Case {
        void (UIManager::*op)();
        GameState state;
    };
    // The game loads into the menu, so SetMenu comes last; that way it is a real switch from
    // another screen.
    const Case cases[] = {{&UIManager::SetGame, GameState::GAME},
                          {&UIManager::SetLevelComplete, GameState::LEVELCOMPLETE},
                          {&UIManager::SetGameover, GameState::GAMEOVER},
                          {&UIManager::SetSettings, GameState::SETTINGS},
                          {&UIManager::SetGiftUI, GameState::GIFT},
                          {&UIManager::SetMenu, GameState::MENU}};
    for (const auto& c : cases) {
        sdkHost->Clear();
        (ui().*c.op)();
        ExpectOnlyScreen(c.state, false);
        Seconds(1.0f);  // every pop-in has ended
        ExpectOnlyScreen(c.state);
    }
}

// A screen takes presses once its pop-in has ended, never sooner than 0.3 s after it appears; a press that
// began before it appeared does not land on it either.
TEST_F(UIManagerTest, ATapMeantForTheScreenBeforeNeverLandsOnTheNextOne) {
    struct Case {
        const char* what;
        void (UIManager::*op)();
        const char* control;
        float settle;  // seconds until the screen takes presses
    };
    const Case cases[] = {
        {"menu", &UIManager::SetMenu, "StartButton", UIManager::kSettleSeconds},
        {"level complete (its panel pops in for 0.8 s)", &UIManager::SetLevelComplete, "ClaimButton", 0.8f},
        {"game over", &UIManager::SetGameover, "Retry Btn", 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadGame();
        ui().SetGame();
        Seconds(1.0f);
        (ui().*c.op)();
        const GameState shown = UIManager::gameState;
        // For the menu, which settles after 0.3 s, the tap falls at 0.17 s, two frames bring the
        // time to about 0.20, the next wait to 0.25 (still closed) and the last to 0.45 (open).
        // For the 0.8 s panels the two Pressable checks fall near 0.75 and 0.95.
        Seconds(0.17f);
        ASSERT_TRUE(engine->ui().PressByName(c.control));
        Frames(2);
        EXPECT_EQ(UIManager::gameState, shown) << "a tap 0.17 s after the screen appeared";
        Seconds(c.settle - 0.25f);
        EXPECT_FALSE(Pressable(c.control)) << "still settling";
        Seconds(0.2f);
        EXPECT_TRUE(Pressable(c.control)) << "settled";
    }
    // A finger that went down during the run and lifts over the claim once it has settled: no claim.
    LoadGame();
    ui().SetGame();
    Seconds(0.5f);
    const auto centre = engine->ui().ScreenCenterOf(Find("Canvas"));
    ASSERT_TRUE(centre);
    engine->input().PushPointerDown(*centre);
    // A frame has to pass here so that the press is taken while the game screen is up; the claim
    // control must then ignore the release, although it has long settled after 2 s.
    Frames(1);
    ui().SetLevelComplete();
    Seconds(2.0f);
    const auto claim = engine->ui().ScreenCenterOf(Find("ClaimButton"));
    ASSERT_TRUE(claim);
    engine->input().PushPointerMove(*claim);
    Frames(1);
    engine->input().PushPointerUp(*claim);
    Frames(2);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
}

TEST_F(UIManagerTest, AdvertOrderDiffersBetweenWinAndLoss) {
    LoadGame();
    using R = testing::RecordingHost::Request;
    // Loading already asks for a banner, so the list is cleared first; comparing it whole fixes
    // the number of requests as well as their order. A win puts ShowInterVideo before
    // showBigNative, a loss the other way round.
    sdkHost->Clear();
    ui().SetLevelComplete();
    EXPECT_EQ(sdkHost->requests, (std::vector<R>{{SendAndroid::BannerAD, "0"},
                                                 {SendAndroid::ShowInterVideo, ""},
                                                 {SendAndroid::showBigNative, ""}}));
    sdkHost->Clear();
    ui().SetGameover();
    EXPECT_EQ(sdkHost->requests, (std::vector<R>{{SendAndroid::BannerAD, "0"},
                                                 {SendAndroid::showBigNative, ""},
                                                 {SendAndroid::ShowInterVideo, ""}}));
}

TEST_F(UIManagerTest, SettingsCloseReturnsToMenuAfterDelay) {
    LoadGame();
    Press("SettingsButton");
    ExpectOnlyScreen(GameState::SETTINGS, false);
    Frames(60);  // let the popup scale in so its close control can be hit
    Press("CloseButton");
    // Closing starts a delay of 1.2 s: at 1.0 s the settings still show, at about 1.3 s the menu
    // is back.
    EXPECT_EQ(UIManager::gameState, GameState::SETTINGS);
    Seconds(1.0f);
    EXPECT_EQ(UIManager::gameState, GameState::SETTINGS) << "the menu must not come back before 1.2 s";
    Seconds(0.3f);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
}

TEST_F(UIManagerTest, GiftContinueShowsLevelCompleteOnceAfterOneSecond) {
    LoadGame();
    int completions = 0;
    UIManager::onLevelCompleteSet.Add(this, "count", [&] { ++completions; });
    ui().SetGiftUI();
    Frames(60);
    // The way on appears once three chests are open.
    for (const char* chest : {"GiftChest1", "GiftChest2", "GiftChest3"}) Press(chest);
    Seconds(2.0f);
    Press("NextButton");
    Press("NextButton");  // a second press inside the second is ignored
    // Three triggers within the delay, two by touch and one by direct call, must lead to a single
    // switch; a second one would raise completions to 2 during the last wait.
    ui().ContinueButtonCallback();
    EXPECT_EQ(UIManager::gameState, GameState::GIFT);
    EXPECT_EQ(completions, 0) << "the level advances only when the level-complete screen opens";
    Seconds(1.1f);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    Seconds(2.0f);
    EXPECT_EQ(completions, 1);
    // The handler refers to the local completions, while the list outlives this test.
    UIManager::onLevelCompleteSet.Remove(this, "count");
}

TEST_F(UIManagerTest, ContinueOutsideGiftIsIgnored) {
    LoadGame();
    ui().SetGame();
    ui().ContinueButtonCallback();
    // Waiting longer than the one second delay shows that no switch was queued, not just that none
    // came at once.
    Seconds(1.5f);
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

TEST_F(UIManagerTest, CoinsReachEveryLabelAndTheStore) {
    store().SetInt("COINS", 10);
    LoadGame();
    EXPECT_EQ(UIManager::COINS, 10);
    // 10 - 25 = -15: the call does not stop at zero, and the negative balance is shown and stored
    // as it is.
    UIManager::DecreaseCoins(25);
    for (const char* name : {"MenuCoins", "GameCoins", "LevelCompleteCoins", "GiftCoins", "GameOverCoins"})
        EXPECT_EQ(Find(name)->GetComponent<Text>()->text, "-15") << name;
    EXPECT_EQ(store().GetInt("COINS"), -15);
    UIManager::AddCoins(1015);
    EXPECT_EQ(Label("GameCoins"), "1 000");
    // Adding 1 to the largest value wraps to the smallest, as a 32-bit counter does, instead of
    // stopping at the limit.
    UIManager::COINS = INT32_MAX;
    UIManager::AddCoins(1);
    EXPECT_EQ(store().GetInt("COINS"), INT32_MIN);
}

TEST_F(UIManagerTest, ReloadKeepsStaticsAndOnlyLiveHandlers) {
    LoadGame();
    // Counted with one live manager, so equal counts after the reload mean the old manager's
    // handlers are gone. One left behind would add to the count and be called for a manager that
    // no longer exists.
    const size_t menuHandlers = UIManager::setMenuDelegate.Count();
    const size_t progressHandlers = UIManager::updateProgressBarDelegate.Count();
    ui().SetGame();
    UIManager::AddCoins(40);
    ui().RetryButtonCallback();
    Frames(2);
    EXPECT_EQ(engine->scenes().loadCount(), 2);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_EQ(UIManager::setMenuDelegate.Count(), menuHandlers);
    EXPECT_EQ(UIManager::updateProgressBarDelegate.Count(), progressHandlers);
    EXPECT_EQ(UIManager::COINS, 40);
    EXPECT_EQ(Label("MenuCoins"), "40");
    // The lists call only the new manager: a progress report reaches the new bar.
    UIManager::updateProgressBarDelegate.Invoke(0.5f);
    EXPECT_FLOAT_EQ(ui().progressBar->value(), 0.5f);
}

TEST_F(UIManagerTest, RepairRunsEveryFrame) {
    LoadGame();
    // One frame is enough to put these values back: INDEXCOUNT goes from 5 to 0 and BULLETDAMAGE
    // from 0 to 1. Tests cannot rely on such values surviving a frame.
    store().SetInt("INDEXCOUNT", 5);
    store().SetInt("BULLETDAMAGE", 0);
    Frames(1);
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 0);
    EXPECT_EQ(store().GetInt("BULLETDAMAGE"), 1);
}

TEST_F(UIManagerTest, DeveloperKeysOnlyWhenEnabled) {
    store().SetInt("COINS", 500);
    store().SetInt("LEVEL", 7);
    LoadGame();
    // The extra frame at the end lets the key releases be taken in, so the second hold begins with
    // fresh presses.
    auto holdKeys = [&](int frames) {
        engine->input().PushKeyDown(platform::Key::C);
        engine->input().PushKeyDown(platform::Key::D);
        Frames(frames);
        engine->input().PushKeyUp(platform::Key::C);
        engine->input().PushKeyUp(platform::Key::D);
        Frames(1);
    };
    holdKeys(5);
    EXPECT_EQ(store().GetInt("COINS"), 500) << "a player's build must never wipe progress";
    EXPECT_EQ(store().GetInt("LEVEL"), 7);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);

    DevKeys::SetEnabled(true);
    holdKeys(3);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_EQ(store().GetInt("COINS"), 0);
    EXPECT_EQ(store().GetInt("BULLETLEVEL"), 1);
    EXPECT_EQ(store().GetInt("BULLETDAMAGE"), 1) << "the same frame's repair raises the damage again";
    EXPECT_EQ(UIManager::COINS, 500) << "only the store is wiped";
}

}  // namespace
}  // namespace game

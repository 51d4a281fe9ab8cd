// The shipped game and shop scenes with the desktop's local host as the channel, as a desktop player
// meets the adverts: the cards over the result screens, the rewarded video with its countdown that pays
// the doubled claim or an upgrade, closing it early, and the no-advert tip of --no-ads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/LevelDone.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "sdk/MineSDKManager.h"
#include "sdk/desktop/LocalHost.h"
#include "sdk/desktop/VideoAdPlayer.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Plays the game and shop scenes against a LocalHost, so an advert becomes real objects in the
// scene that a test finds and closes by name. A test stores its starting values, loads a scene,
// presses controls and runs frames, then reads the results from UIManager, the store and
// GameEvents. SetUp installs a host with adverts on. A test that wants another one calls Install
// again before it loads the scene, because the menu asks for its banner as it comes up.
class DesktopAdvertsTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Install(true);
    }
    // Ownership of the LocalHost passes to the installed channel, so the plain pointer in host is
    // taken before the move. It is good only while that channel stays installed.
    void Install(bool adverts) {
        LocalHost::Config config;
        config.adverts = adverts;
        auto h = std::make_unique<LocalHost>(config);
        host = h.get();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::move(h)));
        sdkHost = nullptr;
    }
    // Mere existence counts as shown; whether the object is active is not asked.
    bool Shown(const std::string& name) { return Find(name) != nullptr; }
    // A missing object or one without a Text gives a marker that holds the name, so a failed
    // comparison says which label was not there.
    std::string Label(const std::string& name) {
        platform::GameObject* go = Find(name);
        const auto* t = go ? go->GetComponent<platform::Text>() : nullptr;
        return t ? t->text : "<no label " + name + ">";
    }
    VideoAdPlayer* Video() { return engine->scene().FindObjectOfType<VideoAdPlayer>(); }
    // The fourth level (the doubled claim is offered), a run that earned 50 coins at multiplier 3, and the
    // level-complete screen with the adverts it asks for.
    void FinishFourthLevelWith50AtX3() {
        store().SetInt("LEVEL", 3);
        LoadGame();
        Press("StartButton");
        // A fatal assertion inside a helper leaves only the helper; the calling test carries on
        // after it.
        ASSERT_EQ(UIManager::gameState, GameState::GAME);
        for (int i = 0; i < 5; ++i) {
            // The wallet and the run's own count are separate and both are fed: five times 10
            // makes 50 in each. The claim is worked out from the run's count.
            UIManager::AddCoins(10);
            LevelDone::LevelCoins(10);
        }
        // Set by hand before the screen opens, so that the sums are known: 50 x 3 = 150 for a
        // plain claim and 300 for a doubled one.
        engine->scene().FindObjectOfType<LevelDone>()->multiB = 3;
        UIManager::instance->SetLevelComplete();
        Frames(1);
        ASSERT_EQ(UIManager::COINS, 50);
    }
    void CloseCards() {
        // The interstitial lies on top of the native card and takes the presses, so it has to be
        // closed first.
        for (const char* card : {"AdInterstitial", "AdBigNative"})
            if (Shown(card)) Press(std::string(card) + "Close");
        ASSERT_FALSE(Shown("AdInterstitial"));
        ASSERT_FALSE(Shown("AdBigNative"));
    }
    // Down and up get a frame each, so that calling this twice with the same key makes two
    // separate presses.
    void Key(platform::Key key) {
        engine->input().PushKeyDown(key);
        Frames(1);
        engine->input().PushKeyUp(key);
        Frames(1);
    }

    LocalHost* host = nullptr;
};

TEST_F(DesktopAdvertsTest, TheResultScreensCardsTakeEveryPressUntilClosed) {
    FinishFourthLevelWith50AtX3();
    EXPECT_TRUE(Shown("AdInterstitial"));
    EXPECT_TRUE(Shown("AdBigNative"));
    EXPECT_TRUE(Shown("AdBanner"));
    Seconds(1.0f);  // the claim button has settled
    // Shows that the button itself would accept a press, so that the claim missing below can only
    // be the card's doing.
    ASSERT_TRUE(Pressable("ClaimButton"));
    Press("ClaimButton");
    EXPECT_FALSE(Shown("AdVideo")) << "the press landed on the card";
    EXPECT_FALSE(MineSDKManager::Instance().RewardPending());
    // Enter closes the top card first, then the one below; only then does it reach the screen.
    Key(platform::Key::Return);
    EXPECT_FALSE(Shown("AdInterstitial"));
    EXPECT_TRUE(Shown("AdBigNative"));
    Key(platform::Key::Return);
    EXPECT_FALSE(Shown("AdBigNative"));
    EXPECT_FALSE(Shown("AdVideo"));
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_EQ(UIManager::COINS, 50);
    Key(platform::Key::Return);
    EXPECT_TRUE(Shown("AdVideo")) << "with the cards gone, Enter claims (doubled: the video)";
    // Keys do not reach the screen below the video either: no second claim asks for a video.
    platform::LogCapture log;
    // The capture was opened after the video had started, so a line saying "already playing" could
    // only come from this press.
    Key(platform::Key::Return);
    EXPECT_TRUE(Shown("AdVideo"));
    EXPECT_FALSE(log.Contains(platform::LogLevel::Info, "already playing"));
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
}

TEST_F(DesktopAdvertsTest, TheDoubledClaimPaysOnceTheVideosCountdownEnds) {
    FinishFourthLevelWith50AtX3();
    CloseCards();
    platform::LogCapture log;
    Press("ClaimButton");
    ASSERT_TRUE(Shown("AdVideo"));
    platform::Handle<VideoAdPlayer> video(Video());
    EXPECT_EQ(Label("AdVideoCountdown"), "5");
    // Up to one frame before the end: nothing paid, the screen waits.
    while (video->playing() && video->remaining() > kFrame + VideoAdPlayer::kEndTolerance) {
        Frames(1);
        ASSERT_EQ(UIManager::COINS, 50);
        ASSERT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    }
    ASSERT_TRUE(video->playing());
    // The countdown rounds up: it reads 5 at the start and still 1 with about a frame to go.
    EXPECT_EQ(Label("AdVideoCountdown"), "1");
    Frames(1);
    EXPECT_FALSE(Shown("AdVideo"));
    // 50 x 3 x 2 = 300 is the whole worth of the run. The wallet already holds 50 of it, so the
    // claim adds 250.
    EXPECT_EQ(UIManager::COINS, 300) << "50 earned during the run, 250 more from the doubled claim";
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "watched to the end"));
    // The coins arrive in the frame that ends the video; the change to the next level's menu is
    // given two more.
    Frames(2);
    EXPECT_EQ(UIManager::gameState, GameState::MENU) << "on to the next level";
    EXPECT_EQ(store().GetInt("COINS"), 300);
    EXPECT_EQ(store().GetInt("LEVEL"), 4);
}

TEST_F(DesktopAdvertsTest, ClosingTheVideoEarlyPaysNothingAndTheClaimStaysUsable) {
    FinishFourthLevelWith50AtX3();
    CloseCards();
    Press("ClaimButton");
    Seconds(2.0f);
    ASSERT_TRUE(Shown("AdVideo"));
    Press("AdVideoClose");
    EXPECT_FALSE(Shown("AdVideo"));
    Frames(3);
    EXPECT_EQ(UIManager::COINS, 50);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 0);
    // The host must have let go of the video too, since the second claim below asks it for a new
    // one.
    EXPECT_FALSE(host->videoPlaying());

    Press("ClaimButton");
    ASSERT_TRUE(Shown("AdVideo")) << "the claim asks for a new video";
    Seconds(5.1f);
    EXPECT_EQ(UIManager::COINS, 300);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
}

TEST_F(DesktopAdvertsTest, AnUpgradeByAdvertIsPaidByTheWatchedVideo) {
    LoadGame();
    ASSERT_EQ(UIManager::COINS, 0);
    const int32_t level = store().GetInt("BULLETLEVEL");
    Press("BulletAdBtn");
    ASSERT_TRUE(Shown("AdVideo"));
    Seconds(2.0f);
    EXPECT_EQ(store().GetInt("BULLETLEVEL"), level) << "not before the end";
    // 2.0 + 3.1 = 5.1 seconds, just past the five that the video lasts.
    Seconds(3.1f);
    EXPECT_FALSE(Shown("AdVideo"));
    EXPECT_EQ(store().GetInt("BULLETLEVEL"), level + 1);
}

TEST_F(DesktopAdvertsTest, WithNoAdsTheTipShowsAndThePlainClaimStillPays) {
    Install(false);
    FinishFourthLevelWith50AtX3();
    EXPECT_FALSE(Shown("AdInterstitial"));
    EXPECT_FALSE(Shown("AdBigNative"));
    EXPECT_FALSE(Shown("AdBanner"));
    Press("ClaimButton");
    EXPECT_FALSE(Shown("AdVideo"));
    EXPECT_TRUE(Shown("TipsPanel")) << "the no-advert tip";
    EXPECT_NE(Label("TipsText").find("暂无广告"), std::string::npos) << Label("TipsText");
    EXPECT_EQ(UIManager::COINS, 50);
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    Seconds(2.1f);
    EXPECT_FALSE(Shown("TipsPanel"));
    // The toggle starts on, which means the doubled claim and its video. Switching it off leaves
    // the plain claim, which needs no advert.
    Press("ClaimToggle");
    ASSERT_FALSE(Find("ClaimToggle")->GetComponent<platform::Toggle>()->isOn());
    Press("ClaimButton");
    // 50 x 3 = 150, so the plain claim adds 100 to the 50 already in the wallet.
    EXPECT_EQ(UIManager::COINS, 150);
    Frames(2);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
}

TEST_F(DesktopAdvertsTest, TheBannerShowsOnEveryScreenAndCloses) {
    LoadGame();
    EXPECT_TRUE(Shown("AdBanner")) << "the menu asks for it as it comes up";
    Press("AdBannerClose");
    EXPECT_FALSE(Shown("AdBanner"));
    Press("StartButton");
    EXPECT_TRUE(Shown("AdBanner")) << "the next screen asks again";
}

TEST_F(DesktopAdvertsTest, TheShopShowsItsBannerAndInterstitial) {
    ASSERT_TRUE(engine->scenes().LoadNow(engine->scenes().IndexOf("Shop"))) << engine->scenes().fatalError();
    Frames(1);
    EXPECT_TRUE(Shown("AdBanner"));
    EXPECT_TRUE(Shown("AdInterstitial"));
    Seconds(1.0f);
    // The number of loads so far is the baseline: if it is unchanged after the press, no scene
    // change was started.
    const int loads = engine->scenes().loadCount();
    Press("BackButton");
    Frames(2);
    EXPECT_EQ(engine->scenes().loadCount(), loads) << "the card lies over the way back";
    Press("AdInterstitialClose");
    Press("BackButton");
    Frames(2);
    EXPECT_EQ(engine->scenes().activeName(), "Game");
}


// What the game command installs: the local host, with every advert flag off under --no-ads, and its
// Exit request seen by the runners.
TEST_F(DesktopAdvertsTest, TheRunnerInstallsTheLocalHostAndNoAdsTurnsTheAdvertFlagsOff) {
    struct Case {
        std::vector<const char*> args;
        bool ready;
    };
    const Case cases[] = {{{"game", "--headless"}, true}, {{"game", "--headless", "--no-ads"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        std::string error;
        const std::optional<Options> options = ParseOptions(static_cast<int>(c.args.size()), c.args.data(), error);
        ASSERT_TRUE(options) << error;
        InstallLocalHost(*options);
        ASSERT_NE(LocalHost::Installed(), nullptr);
        VesskSDKInterface& channel = VesskSDKInterface::Instance();
        EXPECT_EQ(channel.getVideoFlag(), c.ready);
        EXPECT_EQ(channel.getIntersFlag(), c.ready);
        EXPECT_EQ(channel.getBigNativeFlag(), c.ready);
        EXPECT_FALSE(channel.getHiddenVideoFlag());
        // On the second pass this also shows that a new install begins without an exit request, as
        // the first pass ended with one.
        EXPECT_FALSE(ExitRequested());
        channel.Exit();
        EXPECT_TRUE(ExitRequested());
    }
}

// The bot meets the adverts like a player: it closes the cards, watches every video to its end, and
// without adverts claims plainly instead of waiting for a video that never comes.
TEST_F(DesktopAdvertsTest, TheBotWatchesVideosToTheirEndOrClaimsPlainlyWithoutThem) {
    for (const bool adverts : {true, false}) {
        SCOPED_TRACE(adverts ? "adverts" : "--no-ads");
        // The framework has already run SetUp once, so each pass first takes that state down and
        // builds a new one. The TearDown that the framework runs at the end then matches the last
        // SetUp.
        TearDown();
        SetUp();
        Install(adverts);
        store().SetInt("LEVEL", 3);
        LoadGame();
        platform::LogCapture log;
        AutoplayBot bot(*engine, 1);
        // The limit of 14400 frames makes a bot that gets stuck fail the test instead of running
        // for ever.
        for (int frame = 0; frame < 60 * 240 && !bot.Done(); ++frame) {
            bot.BeforeFrame();
            engine->RunFrame(kFrame);
            bot.AfterFrame();
        }
        ASSERT_TRUE(bot.Done());
        EXPECT_EQ(bot.levelsWon(), 1);
        EXPECT_EQ(store().GetInt("LEVEL"), 4);
        size_t watched = 0;
        for (const platform::LogLine& line : log.Lines()) watched += line.text.find("watched to the end") != std::string::npos;
        EXPECT_FALSE(log.Contains(platform::LogLevel::Info, "closed early")) << "the bot never closes a video";
        // The log and the event counter are kept apart, so a video counted twice or not at all
        // shows up as a difference here.
        EXPECT_EQ(static_cast<int64_t>(watched), GameEvents::Get("adverts_watched"));
        if (adverts)
            EXPECT_GE(watched, 1u) << "at least the doubled claim";
        else
            EXPECT_EQ(watched, 0u);
    }
}

}  // namespace
}  // namespace game

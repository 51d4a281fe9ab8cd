// The SDK test harness scenes as shipped: who may open them, that every button in them is wired, the
// four tabs, the scene-per-topic layout with the logging fallback behind it (every advert button reaches
// the fallback and its line), and the tip that hides itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "app/Options.h"
#include "core/DevKeys.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/testharness/MainPanel.h"
#include "sdk/testharness/TipsShow.h"
#include "support/GameFixture.h"
#include "sdk/harness/HarnessFixture.h"

namespace game {
namespace {

using testing::HarnessFixture;
using Lines = std::vector<std::string>;

// Listed in build order, which the first test relies on when it compares each index with the one
// before.
const char* const kHarnessScenes[] = {"main", "ExampleAD", "ExamplePay", "ExampleGift", "SdkPanels"};

class HarnessScenesTest : public HarnessFixture {};

// A player's build (developer keys off) has no harness scene in its list and refuses --scene; with the
// keys on, the five scenes follow the game's own.
TEST_F(HarnessScenesTest, OnlyTheDeveloperKeysReachTheHarness) {
    DevKeys::SetEnabled(false);
    SetBuildList(*engine);
    // A negative index means the list has no scene of that name.
    for (const char* name : kHarnessScenes) EXPECT_LT(engine->scenes().IndexOf(name), 0) << name;
    Options o;
    o.scene = "main";
    // RefusedOption returns the reason for a refusal, and an empty string when the options are
    // accepted.
    EXPECT_NE(RefusedOption(o), "");
    o.scene = "Shop";
    EXPECT_NE(RefusedOption(o), "") << "any --scene is a developer option";
    // The option lifts the refusal on its own, although the developer keys are still switched off
    // globally at this point.
    o.devKeys = true;
    EXPECT_EQ(RefusedOption(o), "");
    // Starting from fresh options drops both the scene and the keys, so nothing of the cases above
    // is left in this check or in the later ones.
    o = Options{};
    EXPECT_EQ(RefusedOption(o), "") << "a plain start is always allowed";

    DevKeys::SetEnabled(true);  // the debug preset's default
    o.scene = "main";
    EXPECT_EQ(RefusedOption(o), "");
    // The list has to be built again, because it reflects the state of the keys at the time of the
    // call.
    SetBuildList(*engine);
    const int shop = engine->scenes().IndexOf("Shop");
    // Starting from Shop lets one comparison check two things: main comes after it, and each
    // further scene comes after the one before.
    int previous = shop;
    for (const char* name : kHarnessScenes) {
        const int index = engine->scenes().IndexOf(name);
        EXPECT_GT(index, previous) << name << " comes after the game's scenes, in order";
        previous = index;
    }
}

TEST_F(HarnessScenesTest, EverySceneLoadsAndEveryButtonInItDoesSomething) {
    UseFallback();
    for (const char* name : kHarnessScenes) {
        SCOPED_TRACE(name);
        // The capture starts before the scene is opened, so errors logged while it loads are
        // counted.
        platform::LogCapture log;
        Open(name);
        EXPECT_EQ(Errors(log), 0u) << "nothing missing in the scene";
        std::vector<platform::Button*> buttons;
        // The argument asks for inactive objects too, so the buttons on the tab panels that are
        // hidden at first are also checked.
        for (platform::Button* b : engine->scene().FindObjectsOfType<platform::Button>(true)) buttons.push_back(b);
        EXPECT_FALSE(buttons.empty());
        // A button can be wired through either of two lists, calls or listeners, and an entry in
        // one of them is enough.
        for (platform::Button* b : buttons)
            EXPECT_TRUE(!b->onClick.calls.empty() || !b->onClick.listeners.empty()) << b->gameObject()->name;
    }
}

TEST_F(HarnessScenesTest, ATabShowsItsPanelAlone) {
    UseFallback();
    Open("SdkPanels");
    const Lines panels = {"LoginTabPanel", "AdsTabPanel", "PayTabPanel", "OtherTabPanel"};
    EXPECT_TRUE(Active("LoginTabPanel"));
    struct Case {
        const char* tab;
        const char* panel;
    };
    // OtherTab is pressed twice in a row, so a tab that switched its panel off on a second press
    // would fail. The last row goes back to the panel shown at the start.
    const Case cases[] = {{"AdsTab", "AdsTabPanel"}, {"PayTab", "PayTabPanel"}, {"OtherTab", "OtherTabPanel"},
                          {"OtherTab", "OtherTabPanel"}, {"LoginTab", "LoginTabPanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Press(c.tab);
        // All four panels are checked after each press, which catches a panel left open as well as
        // one that did not open.
        for (const std::string& p : panels) EXPECT_EQ(Active(p), p == c.panel) << p;
    }
}

// With the fallback every readiness flag is true, so every advert button reaches the implementation;
// the flag buttons show no answer.
TEST_F(HarnessScenesTest, EveryAdvertButtonReachesTheFallbackAndItsLine) {
    UseFallback();
    Open("SdkPanels");
    Press("AdsTab");
    struct Case {
        const char* button;
        Lines log;
    };
    const Case cases[] = {
        {"ShowBannerAD", {"显示横幅/ShowBanner:0"}},
        {"HideBannerAD", {"关闭横幅/HideBanner"}},
        {"GetInterFlag", {}},
        {"ShowInterAD", {"播放插屏广告/Play InterstitialAd  ads"}},
        {"GetRewardADFlag", {}},
        {"ShowRewardAD", {"播放激励视频广告/Play RewardVideo ads"}},
        {"GetBigNativeAD", {}},
        {"ShowBigNativeAD", {"播放大图广告/showBigNative"}},
        {"GetHiddenVideoFlag", {}},
        {"ShowHiddenVideo", {"特殊激励视频/Show Hidden Video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The texts are compared exactly, down to the double blank in the interstitial line.
        EXPECT_EQ(PressAndLog(c.button), c.log);
    }
    // The fallback never answers; the panel's handler, once called, says how the video went.
    platform::LogCapture log;
    // The receiver is called directly, in place of a host. The second call shows that the handler
    // stays in its slot after the first, and that "1" and "0" are told apart.
    VesskSDKCallback::InitCallback()->OnRewardVideo("1");
    VesskSDKCallback::InitCallback()->OnRewardVideo("0");
    EXPECT_EQ(Texts(log), (Lines{"激励视频播放成功", "激励视频播放失败"}));
}

TEST_F(HarnessScenesTest, TheTopicScenesCallTheFallbackAndLeadToEachOther) {
    UseFallback();
    Open("main");
    EXPECT_EQ(PressAndLog("LoginBtn"), Lines{"登录/Login"});
    // One press is enough for the player to count as logged in, even though the fallback sends no
    // answer.
    EXPECT_EQ(PressAndLog("LoginBtn"), Lines{"玩家已经登录"}) << "the facade refuses a second login";
    EXPECT_EQ(PressAndLog("ExitBtn"), Lines{"退出/Exit"});

    Press("AdSceneBtn");
    ASSERT_TRUE(WaitForScene("ExampleAD"));
    EXPECT_EQ(PressAndLog("BannerBtn"), Lines{"显示横幅/ShowBanner:0"});
    // The first line comes from the fallback, the second from the panel itself, so both the call
    // and its order are checked.
    EXPECT_EQ(PressAndLog("IntersBtn"), (Lines{"播放插屏广告/Play InterstitialAd  ads", "mainPanel 显示插屏"}));
    EXPECT_EQ(PressAndLog("VideoBtn"), Lines{"播放激励视频广告/Play RewardVideo ads"});
    Press("BackBtn");
    ASSERT_TRUE(WaitForScene("main"));

    Press("PaySceneBtn");
    ASSERT_TRUE(WaitForScene("ExamplePay"));
    // The login made in main is still in force in this scene, so it has to be undone to reach the
    // refused purchase.
    SetLoggedIn(false);
    EXPECT_EQ(PressAndLog("PayBtn"), Lines{"登录/Login"}) << "logged out: a login instead of the purchase";
    // The press before this one logged the player in, so the same button now buys. The adjacent
    // literals form one line with price 100, the product id, the name and the description.
    EXPECT_EQ(PressAndLog("PayBtn"),
              Lines{"支付/Pay==价格/Price100  产品Id/ProductId:20052151  产品名称/ProductName:歌曲  "
                    "产品描述/ProductDesc：测试"});
    Press("BackBtn");
    ASSERT_TRUE(WaitForScene("main"));

    Press("GiftSceneBtn");
    ASSERT_TRUE(WaitForScene("ExampleGift"));
    // The code is read from the component, so the expected line follows whatever the scene
    // carries.
    const std::string code = engine->scene().FindObjectOfType<MainPanel>()->testRedeemCode;
    EXPECT_FALSE(code.empty()) << "the scene carries the test code";
    EXPECT_EQ(PressAndLog("GiftBtn"), Lines{"兑换礼品/Gift：" + code});
}

TEST_F(HarnessScenesTest, AGiftWithoutACodeInTheSceneSendsNothing) {
    UseFallback();
    Open("ExampleGift");
    // The field is emptied after the scene has loaded, since loading is what fills it.
    engine->scene().FindObjectOfType<MainPanel>()->testRedeemCode.clear();
    platform::LogCapture log;
    Press("GiftBtn");
    // The missing code is reported by a single error, and no Info line comes with it.
    EXPECT_EQ(Errors(log), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Info), 0u);
}

TEST_F(HarnessScenesTest, TheTipHidesItselfTenSecondsAfterItIsStartedAndNotBefore) {
    UseFallback();
    Open("main");
    TipsShow* tip = engine->scene().FindObjectOfType<TipsShow>();
    ASSERT_NE(tip, nullptr);
    // Waits longer than the hiding time before anything is started, so a countdown that began with
    // the scene would be noticed.
    Seconds(TipsShow::kHideSeconds + 1);
    EXPECT_TRUE(tip->gameObject()->activeSelf()) << "nothing starts it by itself";
    tip->StartHiding();
    // Two frames short of the time the tip must still be shown. The three frames after that end
    // one frame past it, so the moment of hiding is pinned down to a few frames.
    Seconds(TipsShow::kHideSeconds - 2 * kFrame);
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    Frames(3);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

}  // namespace
}  // namespace game

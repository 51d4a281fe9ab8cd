// The channel on iOS: what each request of the interface does with a recording native plugin, the bridge
// object and its ten entry points, the plugin's five answers arriving by name through the host message
// queue, and the game's claim on iOS.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/UIManager.h"
#include "meta/LevelDone.h"
#include "meta/RewardScene.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/ios/IOSSDKManager.h"
#include "sdk/ios/IosZandorCallBack.h"
#include "sdk/ios/SDKInterfaceIOS.h"
#include "support/GameFixture.h"
#include "sdk/ios/RecordingIosPlugin.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogLevel;
using testing::RecordingIosPlugin;
using Lines = std::vector<std::string>;

// Keeps the order of the lines but drops their levels, so a test that cares about levels has to
// look at the log itself.
Lines Texts(const LogCapture& log) {
    Lines out;
    for (const auto& l : log.Lines()) out.push_back(l.text);
    return out;
}

// The scene the plugin answers into: the callback receiver on an object the scene names.
constexpr const char* kAnswersScene = R"({"objects": [
  {"name": "NativeAnswers", "components": [{"type": "IosZandorCallBack"}]}
]})";

// Runs the game fixture with the iOS implementation in place of the Android one and a plugin that
// records its calls. Requests go through sdk(), and answers come back by object and method name to
// the receiver in the answers scene.
class IosChannelTest : public testing::GameFixture {
protected:
    // The order matters: the base sets up the Android implementation, and Install then replaces
    // it. The pointer to its host is cleared because the object it named is gone, and the
    // recording plugin is registered before any test makes a call.
    void SetUp() override {
        GameFixture::SetUp();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceIOS>());
        sdkHost = nullptr;  // went with the Android implementation
        RecordingIosPlugin::Register();
        ASSERT_NE(engine->assets().AddDocument("scenes/answers.json", kAnswersScene), nullptr)
            << engine->assets().lastError();
        engine->scenes().SetBuildList({{"Answers", "scenes/answers.json"}});
    }
    // Can be called repeatedly, and each call loads the scene anew. The frame after the load lets
    // the receiver start, so answers find it from then on.
    void LoadAnswers() {
        ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError();
        Frames(1);
    }
    VesskSDKInterface& sdk() { return VesskSDKInterface::Instance(); }
    VesskSDKCallback& receiver() { return *VesskSDKCallback::InitCallback(); }
    // Looks the receiver up by the name of its object, so the answers scene has to be loaded
    // first.
    IosZandorCallBack& callbacks() { return *Find("NativeAnswers")->GetComponent<IosZandorCallBack>(); }
    // The list is a static of the plugin and not part of the fixture, which is why the table tests
    // clear it before each row.
    Lines& pluginCalls() { return RecordingIosPlugin::calls; }
};

TEST_F(IosChannelTest, EveryRequestReachesThePluginLogsItsLineOrDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(VesskSDKInterface&)> call;
        Lines plugin;
        Lines log;
    };
    // The first four rows reach the plugin, the next four only log a line, and the rest leave no
    // trace at all. ShowReward does both. The "7" given to ShowBanner is not passed on: the
    // recorded call carries no argument. Login, Logout, SwitchAccount and Pay do nothing here,
    // although the bridge has entries for them.
    const Case cases[] = {
        {"ShowBanner", [](auto& s) { s.ShowBanner("7"); }, {"TolvSdkShowBanner"}, {}},
        {"HideBanner", [](auto& s) { s.HideBanner(); }, {"TolvSdkHiddenBanner"}, {}},
        {"ShowInters", [](auto& s) { s.ShowInters(); }, {"TolvSdkShowInters"}, {}},
        {"ShowReward", [](auto& s) { s.ShowReward(); }, {"TolvSdkShowVideo"}, {"IOS激励视频调用"}},
        {"ShowFloatIcon", [](auto& s) { s.ShowFloatIcon(0.5f, 0.25f); }, {}, {"显示图标/Show Float Icon"}},
        {"HideFloatIcon", [](auto& s) { s.HideFloatIcon(); }, {}, {"关闭图标/Hide Float Icon"}},
        {"ShowHiddenVideo", [](auto& s) { s.ShowHiddenVideo(); }, {}, {"特殊激励视频/Show Hidden Video"}},
        {"SelectmutualPush", [](auto& s) { s.SelectmutualPush(0); }, {}, {"游戏互推/Select mutual Push"}},
        {"Login", [](auto& s) { s.Login(); }, {}, {}},
        {"SwitchAccount", [](auto& s) { s.SwitchAccount(); }, {}, {}},
        {"Logout", [](auto& s) { s.Logout(); }, {}, {}},
        {"ShowSplash", [](auto& s) { s.ShowSplash(); }, {}, {}},
        {"showBigNative", [](auto& s) { s.showBigNative(); }, {}, {}},
        {"checkBigNative", [](auto& s) { s.checkBigNative(); }, {}, {}},
        {"hideBigNative", [](auto& s) { s.hideBigNative(); }, {}, {}},
        {"Exit", [](auto& s) { s.Exit(); }, {}, {}},
        {"Pay", [](auto& s) { s.Pay(1, "Coin1", "default", "default"); }, {}, {}},
        {"SetPropDeliveredComplete", [](auto& s) { s.SetPropDeliveredComplete("o1"); }, {}, {}},
        {"Gift", [](auto& s) { s.Gift("CODE"); }, {}, {}},
        {"Openforum", [](auto& s) { s.Openforum(); }, {}, {}},
        {"OpenMoreGame", [](auto& s) { s.OpenMoreGame(); }, {}, {}},
        {"queryGameData", [](auto& s) { s.queryGameData("1.0.1"); }, {}, {}},
        {"UmCustomEvent", [](auto& s) { s.UmCustomEvent("e"); }, {}, {}},
        {"UmCustomEvents", [](auto& s) { s.UmCustomEvents("k", "v"); }, {}, {}},
        {"UmRegisterEvent", [](auto& s) { s.UmRegisterEvent("e"); }, {}, {}},
        {"setGameArchive", [](auto& s) { s.setGameArchive("1", "data"); }, {}, {}},
        {"getGameArchive", [](auto& s) { s.getGameArchive("1"); }, {}, {}},
        {"ClearGameArchive", [](auto& s) { s.ClearGameArchive("1"); }, {}, {}},
        {"getBlockedWords", [](auto& s) { s.getBlockedWords("sb"); }, {}, {}},
        {"ReportEvent", [](auto& s) { s.ReportEvent("e"); }, {}, {}},
        {"setUserProperty", [](auto& s) { s.setUserProperty("p"); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pluginCalls().clear();
        LogCapture log;
        c.call(sdk());
        EXPECT_EQ(pluginCalls(), c.plugin);
        EXPECT_EQ(Texts(log), c.log);
        // Checked separately because the texts alone would not show that a line had turned into a
        // warning or an error.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info);
    }
}

TEST_F(IosChannelTest, FlagsAreFixedAndTheHiddenVideoIsNeverReady) {
    LogCapture log;
    // The adverts are reported as ready without asking: the plugin's call list is still empty at
    // the end of the test.
    EXPECT_TRUE(sdk().getIntersFlag());
    EXPECT_TRUE(sdk().getVideoFlag());
    EXPECT_TRUE(sdk().isSupportExit());
    EXPECT_FALSE(sdk().getBigNativeFlag());
    EXPECT_FALSE(sdk().getHiddenVideoFlag()) << "the plugin has no hidden video";
    EXPECT_EQ(sdk().requestChannelValue(), 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(pluginCalls().empty());
}

TEST_F(IosChannelTest, TheFacadeShowsNoBigNativeAndNoHiddenVideoOnIos) {
    SDKManager* facade = SDKManager::Instance();
    LogCapture log;
    // Called directly, the interface logs a line for the hidden video, as the table above shows.
    // The silence here therefore means that the facade stopped before it got that far.
    facade->ShowBigNative();
    facade->ShowHiddenVideo();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(pluginCalls().empty());
    // The adverts the plugin has do go through.
    facade->ShowInters();
    facade->ShowReward();
    // The log is not compared at this point, since ShowReward writes a line of its own on iOS.
    EXPECT_EQ(pluginCalls(), (Lines{"TolvSdkShowInters", "TolvSdkShowVideo"}));
}

TEST_F(IosChannelTest, TheBridgeIsOnePersistentObjectWhoseEntriesReachThePlugin) {
    LoadAnswers();
    IOSSDKManager* bridge = IOSSDKManager::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->gameObject()->name, "IOSSDKManager");
    EXPECT_TRUE(bridge->gameObject()->dontDestroyOnLoad);
    // The handle refers to this one object and not just to its address, so a bridge that was
    // destroyed and made again would not pass as the first.
    platform::Handle<IOSSDKManager> first(bridge);
    LoadAnswers();
    EXPECT_EQ(IOSSDKManager::Instance(), first.Get()) << "the same bridge after a load";
    // Counts the bridges after the second load, so a duplicate created beside the surviving one
    // would be found.
    EXPECT_EQ(engine->scene().FindObjectsOfType<IOSSDKManager>().size(), 1u);

    // The entries are called on the bridge itself, because the interface uses only four of the
    // ten: the two for banners, the interstitial and the video.
    bridge->TolvSDKInit();
    bridge->TolvSDKLogin();
    bridge->TolvSDKLogOut();
    bridge->TolvSDKSwitchAccount();
    bridge->TolvSDKPay("{\"Price\":1}");
    // TolvSdkLogout and TolvSDKLogOut are two separate entries that differ only in case, and each
    // must reach the plugin under its own name.
    bridge->TolvSdkLogout();
    bridge->TolvSdkShowBanner();
    bridge->TolvSdkHiddenBanner();
    bridge->TolvSdkShowInters();
    bridge->TolvSdkShowVideo();
    // Only the payment carries an argument, recorded after a colon.
    EXPECT_EQ(pluginCalls(), (Lines{"TolvSDKInit", "TolvSDKLogin", "TolvSDKLogOut", "TolvSDKSwitchAccount",
                                    "TolvSDKPay:{\"Price\":1}", "TolvSdkLogout", "TolvSdkShowBanner",
                                    "TolvSdkHiddenBanner", "TolvSdkShowInters", "TolvSdkShowVideo"}));
}

TEST_F(IosChannelTest, WithoutAPluginOrAnEntryACallDoesNothingAndSaysSoOncePerEntry) {
    // Undoes the registration made in SetUp, so the bridge has no plugin to call.
    TolvIosRegisterPlugin(nullptr);
    IOSSDKManager* bridge = IOSSDKManager::Instance();
    {
        LogCapture log;
        // Two rounds over three entries make six calls but only three error lines, because each
        // entry is reported just the first time.
        for (int round = 0; round < 2; ++round) {
            bridge->TolvSdkShowBanner();
            bridge->TolvSdkShowVideo();
            bridge->TolvSDKPay("x");
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 3u) << "one line per entry point, not per call";
        EXPECT_TRUE(log.Contains(LogLevel::Error, "no native plugin is registered; TolvSdkShowBanner"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TolvSdkShowVideo"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TolvSDKPay"));
    }
    EXPECT_TRUE(pluginCalls().empty());

    // A plugin that lacks one entry: the others work, the missing one is named once.
    RecordingIosPlugin::Register("TolvSdkShowBanner");
    LogCapture log;
    // The banner entry was already reported in the first half. It is named again here because the
    // cause is a different one, and still only once for two calls.
    sdk().ShowBanner("0");
    sdk().ShowBanner("0");
    sdk().ShowInters();
    EXPECT_EQ(pluginCalls(), Lines{"TolvSdkShowInters"});
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the native plugin has no TolvSdkShowBanner"));
}

TEST_F(IosChannelTest, ALoginAnswerIsExactlyTwoHundredAndIsSavedAtOnce) {
    struct Case {
        const char* msg;
        bool success;
    };
    // A trailing or leading blank, another code or nothing at all is a failed login.
    const Case cases[] = {{"200", true}, {"200 ", false}, {" 200", false}, {"201", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.msg + "\"");
        // The first row stores the key, so it is removed and flushed before each row. Without this
        // the failed logins would still find it.
        store().DeleteKey("Logo");
        store().Flush();
        LoadAnswers();
        // The flag is reset along with the handlers, as the receiver outlives the loading of its
        // scene and would keep the result of the row before.
        receiver().IsLogin = false;
        sdk().OnLoginSuccess = [] { platform::Log::Info("handler: login"); };
        sdk().OnLoginFail = [] { platform::Log::Info("handler: login failed"); };
        // Sent by the plugin from a thread of its own, delivered between frames.
        std::thread([&] { TolvIosSendMessage("NativeAnswers", "LogoInCallBack", c.msg); }).join();
        // The sending thread has been joined by now, so the message is in the queue for certain.
        // The capture covers just the frame that delivers it.
        LogCapture log;
        Frames(1);
        if (c.success) {
            // The order is part of the check: after a successful login the receiver writes its
            // line before it calls the handler, after a failed one it calls the handler first.
            EXPECT_EQ(Texts(log), (Lines{"回调登录成功", "handler: login"}));
            EXPECT_EQ(store().GetInt("Logo"), 100);
            EXPECT_TRUE(receiver().IsLogin);
        } else {
            EXPECT_EQ(Texts(log), (Lines{"handler: login failed", "回调登录失败"}));
            EXPECT_FALSE(store().HasKey("Logo"));
            EXPECT_FALSE(receiver().IsLogin);
        }
    }
}

TEST_F(IosChannelTest, LoginAndLogoutWriteLogoAndFlushTheStoreThemselves) {
    LoadAnswers();
    // Writes made before this point are not of interest, so the checks below count from here.
    const int writes = store().FlushWrites();
    // The receiver is called directly instead of through the queue. No frame ends between the call
    // and the checks, so the store can only have been written by the call itself.
    callbacks().LogoInCallBack("200");
    EXPECT_EQ(store().GetInt("Logo"), 100);
    EXPECT_FALSE(store().HasPendingChanges()) << "saved at once, not at the end of the frame";
    // Exactly one write more: a second flush for the same login would fail as well.
    EXPECT_EQ(store().FlushWrites(), writes + 1);

    int logouts = 0;
    sdk().OnLoginOut = [&] { ++logouts; };
    LogCapture log;
    callbacks().LogoOutCallBack("ignored");
    // A logout stores 0 and keeps the key, so having the key does not by itself mean being logged
    // in.
    EXPECT_EQ(store().GetInt("Logo"), 0);
    EXPECT_TRUE(store().HasKey("Logo"));
    EXPECT_FALSE(store().HasPendingChanges());
    EXPECT_EQ(store().FlushWrites(), writes + 2);
    EXPECT_EQ(Texts(log), Lines{"回调登出"});
    EXPECT_EQ(logouts, 1);
}

TEST_F(IosChannelTest, VideoAndUidAnswersReachTheirSlotsWithTheirLines) {
    LoadAnswers();
    Lines codes;
    // The handler logs a line too, which makes its place among the receiver's own lines visible.
    sdk().OnRewardVideo = [&](const std::string& code) {
        codes.push_back(code);
        platform::Log::Info("handler: video " + code);
    };
    struct Case {
        const char* method;
        const char* msg;
        Lines log;
    };
    // The method decides the outcome, not its text: getVideoflag is a failure even with "1" and
    // passes "0" on to the slot. For both video answers the handler runs before the receiver
    // writes its line.
    const Case cases[] = {
        {"ShowVideoCallBack", "whatever", {"handler: video 1", "播放激励视频回调"}},
        {"getVideoflag", "1", {"handler: video 0", "播放激励视频失败回调"}},
        {"GetUID", "ios-user-42", {"uid为ios-user-42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        TolvIosSendMessage("NativeAnswers", c.method, c.msg);
        LogCapture log;
        Frames(1);
        EXPECT_EQ(Texts(log), c.log);
    }
    EXPECT_EQ(codes, (Lines{"1", "0"})) << "the plugin's own text never reaches the slot";
    // The uid is kept by the facade and not only logged.
    EXPECT_EQ(SDKManager::Instance()->uid, "ios-user-42");
}

TEST_F(IosChannelTest, AnswersSentBeforeTheBridgeExistsWaitAndTheReceiverSurvivesWithoutCopies) {
    // The plugin's own login at launch, before the game has asked for anything.
    TolvIosSendMessage("NativeAnswers", "GetUID", "early");
    {
        LogCapture log;
        // Without an object or a method name there is nowhere to deliver the message, so each of
        // the two calls leaves one error line.
        TolvIosSendMessage(nullptr, "GetUID", "x");
        TolvIosSendMessage("NativeAnswers", nullptr, "x");
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "a message with no address is dropped with a line";
    }
    LoadAnswers();  // the receiver starts, the bridge attaches, the waiting answer arrives
    // LoadAnswers has already run one frame; this one gives the waiting answer another in which to
    // arrive.
    Frames(1);
    EXPECT_EQ(SDKManager::Instance()->uid, "early");
    EXPECT_TRUE(Find("NativeAnswers")->dontDestroyOnLoad);

    // Its scene loaded again: the first receiver stays, the newcomer goes with its scene.
    platform::Handle<IosZandorCallBack> first(&callbacks());
    LoadAnswers();
    LoadAnswers();
    EXPECT_TRUE(first);
    // Three loads have made three receivers. The first persists, the second went when its scene
    // was replaced, and the third belongs to the current scene, which leaves two.
    EXPECT_EQ(engine->scene().FindObjectsOfType<IosZandorCallBack>().size(), 2u) << "the survivor and this scene's";
    // Both objects now have the same name, and the answer must still get through to the facade.
    TolvIosSendMessage("NativeAnswers", "GetUID", "later");
    Frames(1);
    EXPECT_EQ(SDKManager::Instance()->uid, "later");
}

// The level-complete claim on iOS, through the real claim button and the plugin's answer.
class IosClaimTest : public testing::RewardSceneFixture {
protected:
    // The same exchange of implementations as in the channel test, again after the base has set up
    // its own. No scene list is set here, since the receiver is added by code.
    void SetUp() override {
        RewardSceneFixture::SetUp();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceIOS>());
        sdkHost = nullptr;
        RecordingIosPlugin::Register();
    }
    // The receiver survives a load, so one is added only where none exists. From the second row of
    // the test on, the first one is found again.
    void LoadWithAnswers() {
        Load();
        if (!Find("NativeAnswers")) engine->scene().CreateObject("NativeAnswers")->AddComponent<IosZandorCallBack>();
        Frames(1);
    }
    // Five kills worth 10 give 50 coins, and the multiplier of 3 makes them worth 150 on a claim.
    // The multiplier has to be set before the level is completed.
    void FinishRunWith50AtX3() {
        for (int i = 0; i < 5; ++i) Kill(10);
        levelDone().multiB = 3;
        UIManager::instance->SetLevelComplete();
        Frames(1);
    }
};

TEST_F(IosClaimTest, APlainClaimCompletesAtOnceAndADoubledOneOnThePluginsAnswer) {
    struct Case {
        int32_t level;  // from level 3 on the doubling toggle starts on
        const char* answer;
        Lines plugin;  // besides banners
        int32_t coins;
    };
    // A plain claim pays 50 x 3 = 150, and a watched video doubles that to 300. When the video
    // fails the claim does not go through, and only the 50 from the run are left.
    const Case cases[] = {{1, "", {}, 150},
                          {3, "ShowVideoCallBack", {"TolvSdkShowVideo"}, 300},
                          {3, "getVideoflag", {"TolvSdkShowVideo"}, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.answer);
        // The count is kept in a static as well as in the store, so both are set to zero.
        // Otherwise the 150 of the first row would be added to the second.
        UIManager::COINS = 0;
        store().SetInt("COINS", 0);
        store().SetInt("LEVEL", c.level);
        LoadWithAnswers();
        FinishRunWith50AtX3();
        // Cleared after the run, so that calls made while the scene loaded or the level ended are
        // not counted with the claim.
        RecordingIosPlugin::calls.clear();
        // Holds the name of the method the plugin answers with, so it has to be set before the
        // claim asks for the video.
        RecordingIosPlugin::videoAnswer = c.answer;
        Press("ClaimButton");
        // The plugin's answer comes through the message queue, so the claim needs frames to finish
        // after the press.
        Frames(2);
        Lines videos;  // the menu that follows a claim shows its banner too
        for (const std::string& call : RecordingIosPlugin::calls)
            if (call != "TolvSdkShowBanner") videos.push_back(call);
        EXPECT_EQ(videos, c.plugin);
        EXPECT_EQ(UIManager::COINS, c.coins);
        // The failed video is left out by its count of 50; for that row only the coins and the
        // plugin calls are checked.
        if (c.coins != 50) EXPECT_EQ(UIManager::gameState, GameState::MENU) << "the claim went through";
    }
}

}  // namespace
}  // namespace game

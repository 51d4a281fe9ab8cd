// The facade's guards, the client-event bus, the fallback channel with ADManager's placeholders, and the
// login gate of the first scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/ClientEvents.h"
#include "sdk/FirstIn.h"
#include "sdk/SDKInterfaceDefault.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::LogLevel;
using testing::RecordingHost;

// Exercises SDKManager as the single entrance to the channel: its calls are checked against the
// login flag and the host's readiness flags, then become recorded requests, log lines or client
// events. The login flag lives in VesskSDKCallback and the listeners in EventManager, both reached
// through static accessors, so tests set the flag explicitly and unregister their local listeners.
// Requests are recorded at once, while host replies, object destruction and component start-up are
// given a frame to take effect.
class SDKFacadeTest : public testing::GameFixture {
protected:
    SDKManager& sdk() { return *SDKManager::Instance(); }
    void LogIn(bool on) { VesskSDKCallback::InitCallback()->IsLogin = on; }
};

TEST_F(SDKFacadeTest, TheFirstUseMakesThePersistentFacadeAndTheReceiver) {
    // The receiver must be absent beforehand, or finding it below would not prove that the first
    // Instance() call created it.
    ASSERT_EQ(engine->scene().Find("TolvReceive"), nullptr);
    SDKManager* facade = SDKManager::Instance();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->gameObject()->name, "SDKManager");
    EXPECT_TRUE(facade->gameObject()->dontDestroyOnLoad);
    EXPECT_NE(engine->scene().Find("TolvReceive"), nullptr);
    EXPECT_EQ(SDKManager::Instance(), facade);
    const platform::Handle<SDKManager> old(facade);
    // The facade survives scene loads, so it has to be destroyed explicitly. The frame that
    // follows lets the destruction finish before the old handle is tested.
    engine->scene().Destroy(facade->gameObject());
    Frames(1);
    ASSERT_FALSE(old);
    const platform::Handle<SDKManager> fresh(SDKManager::Instance());
    EXPECT_TRUE(fresh) << "a destroyed facade counts as absent: the next use makes a new one";
    // Handles are compared rather than raw pointers, because a new object may be given the address
    // of the freed one.
    EXPECT_FALSE(fresh == old);
}

TEST_F(SDKFacadeTest, LoginPaymentAndAdvertGuards) {
    using R = RecordingHost::Request;
    LogIn(false);
    sdk().Pay(1, "Coin1", "default", "default");  // logged out: a login instead, the purchase dropped
    // The whole request list is compared, so this proves both that Login was sent and that Pay was
    // not.
    EXPECT_EQ(sdkHost->requests, (std::vector<R>{{SendAndroid::Login, ""}}));
    sdkHost->Clear();
    LogIn(true);
    {
        platform::LogCapture log;
        // Already logged in, so the call ends in a log line. The exact list checked further down
        // starts with Pay, which shows that no second Login request went out.
        sdk().Login();
        EXPECT_TRUE(log.Contains(LogLevel::Info, "玩家已经登录"));
    }
    sdk().Pay(5, "Coin5", "default", "default");
    // An empty word is sent as "default", while "sb" below passes unchanged.
    sdk().getBlockedWords("");
    sdk().getBlockedWords("sb");
    // The payload is compared as text, so the order of the JSON fields and the unquoted Price are
    // part of what is checked.
    EXPECT_EQ(sdkHost->requests,
              (std::vector<R>{{SendAndroid::Pay, R"({"Price":5,"ProductId":"Coin5","ProductName":"default","ProductDesc":"default"})"},
                              {SendAndroid::getBlockedWords, "default"},
                              {SendAndroid::getBlockedWords, "sb"}}));

    // Adverts only when the host reports one ready; the flags are asked afresh every time.
    struct Case {
        const char* flag;
        // A pointer to member lets one loop drive four differently named methods that share the
        // same guard.
        void (SDKManager::*show)();
        SendAndroid code;
        // True for the two rewarded kinds, whose show call also dispatches ReturnGame.
        // Interstitial and big native adverts raise no such event.
        bool announcesReturn;
    };
    const Case cases[] = {{"getIntersFlag", &SDKManager::ShowInters, SendAndroid::ShowInterVideo, false},
                          {"getVideoFlag", &SDKManager::ShowReward, SendAndroid::ShowRewardedVideo, true},
                          {"getBigNativeFlag", &SDKManager::ShowBigNative, SendAndroid::showBigNative, false},
                          {"getHiddenVideoFlag", &SDKManager::ShowHiddenVideo, SendAndroid::showHiddenVideo, true}};
    struct Listener : IClientEventListener {
        int returns = 0;
        void OnClientEventHandler(ClientEventType type, const ClientEventParams&) override {
            // The comparison yields 0 or 1, so the sum counts ReturnGame events and ignores other
            // types.
            returns += type == ClientEventType::ReturnGame;
        }
    } listener;
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, &listener);
    sdkHost->videoAnswer = "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // Not ready comes first and ready second on the same facade, so a flag remembered from the
        // first call would fail the second.
        for (const bool ready : {false, true}) {
            sdkHost->Clear();
            listener.returns = 0;
            sdkHost->flags[c.flag] = ready;
            (sdk().*c.show)();
            EXPECT_EQ(sdkHost->Count(c.code), ready ? 1 : 0);
            // The condition groups as (ready && announcesReturn) ? 1 : 0, so a refused video must
            // not announce a return.
            EXPECT_EQ(listener.returns, ready && c.announcesReturn ? 1 : 0);
        }
    }
    // The listener is a local object while the bus outlives the test, so leaving it registered
    // would keep a dangling pointer there.
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ReturnGame, &listener);
}

TEST_F(SDKFacadeTest, OnAndroidTheBackAndHomeKeysLeaveThroughTheHost) {
    // Called for its side effect: it creates the facade, and the frame after it lets the component
    // start before keys are pressed.
    sdk();
    Frames(1);
    for (const bool android : {false, true}) {
        SCOPED_TRACE(android);
        SDKManager::PretendAndroidForTests(android);
        sdkHost->Clear();
        engine->input().PushKeyDown(platform::Key::Escape);
        engine->input().PushKeyDown(platform::Key::Home);
        Frames(1);
        // Both keys are released in a frame of their own so that the next round's presses count as
        // new key-downs.
        engine->input().PushKeyUp(platform::Key::Escape);
        engine->input().PushKeyUp(platform::Key::Home);
        Frames(1);
        EXPECT_EQ(sdkHost->Count(SendAndroid::Exit), android ? 2 : 0) << "both keys in one frame: two exits";
    }
}

// ---- the bus ----

struct Recorder : IClientEventListener {
    // The log is held by reference, so several recorders can write to one vector and their
    // relative call order becomes visible.
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void OnClientEventHandler(ClientEventType type, const ClientEventParams&) override {
        log.push_back(name + ":" + ClientEventTypeName(type));
        // Unregisters from inside the dispatch, after the call has been logged, so the listener
        // list changes while the bus is walking it.
        if (leaveOnCall) EventManager::Instance().UnRegisterClientEventListener(type, this);
    }
    std::string ListenerName() const override { return name; }
    std::vector<std::string>& log;
    std::string name;
    bool leaveOnCall = false;
};

TEST_F(SDKFacadeTest, TheBusCallsTheLastRegisteredFirstAndKeepsOneRegistrationEach) {
    EventManager& bus = EventManager::Instance();
    std::vector<std::string> log;
    Recorder a(log, "a"), b(log, "b");
    bus.DispatchClientEvent(ClientEventType::ShowBanner);  // never registered: nothing
    // One listener joins three types, which allows the test to remove it from one and check that
    // the others are unaffected.
    for (ClientEventType t : {ClientEventType::ShowBanner, ClientEventType::HideBanner, ClientEventType::ShowVideo})
        bus.RegisterClientEventListener(t, &a);
    bus.RegisterClientEventListener(ClientEventType::ShowBanner, &b);
    {
        platform::LogCapture lines;
        // The duplicate is refused with a log line built from ListenerName() and the event's name.
        // It neither adds an entry nor moves a to the front.
        bus.RegisterClientEventListener(ClientEventType::ShowBanner, &a);
        EXPECT_TRUE(lines.Contains(LogLevel::Info, "The listener(a) has been registered for Client Event(ShowBanner)."));
    }
    EXPECT_EQ(bus.ListenerCount(ClientEventType::ShowBanner), 2u);
    bus.DispatchClientEvent(ClientEventType::ShowBanner);
    EXPECT_EQ(log, (std::vector<std::string>{"b:ShowBanner", "a:ShowBanner"}));

    log.clear();
    bus.UnRegisterClientEventListener(ClientEventType::HideBanner, &a);
    bus.UnRegisterClientEventListener(ClientEventType::HideBanner, &a);  // not registered: nothing
    bus.DispatchClientEvent(ClientEventType::HideBanner);                 // an emptied list: nothing
    // Leaving HideBanner did not touch this type, so a is still called here.
    bus.DispatchClientEvent(ClientEventType::ShowVideo);
    EXPECT_EQ(log, (std::vector<std::string>{"a:ShowVideo"}));

    // A listener that leaves while being called does not disturb the walk.
    log.clear();
    b.leaveOnCall = true;
    bus.DispatchClientEvent(ClientEventType::ShowBanner);
    bus.DispatchClientEvent(ClientEventType::ShowBanner);
    // The first dispatch calls b, which leaves, and still reaches a. The second finds a alone,
    // giving three entries in all.
    EXPECT_EQ(log, (std::vector<std::string>{"b:ShowBanner", "a:ShowBanner", "a:ShowBanner"}));
    // HideBanner was given up earlier and b removed itself, so these two registrations are the
    // last that point at locals of this test.
    bus.UnRegisterClientEventListener(ClientEventType::ShowBanner, &a);
    bus.UnRegisterClientEventListener(ClientEventType::ShowVideo, &a);
}

// ---- the fallback channel ----

TEST_F(SDKFacadeTest, TheFallbackLogsEveryRequestAndShowsADManagersPlaceholders) {
    VesskSDKInterface::Install(std::make_unique<SDKInterfaceDefault>());
    // The recording host no longer sits behind the channel, so the fixture's pointer is cleared to
    // keep it from being used.
    sdkHost = nullptr;
    platform::Scene& scene = engine->scene();
    ADManager* ads = scene.CreateObject("ADManager")->AddComponent<ADManager>();
    const char* names[] = {"Banner", "Inter", "Video", "BigNative"};
    platform::GameObject* shown[4];
    for (int i = 0; i < 4; ++i) {
        shown[i] = scene.CreateObject(names[i]);
        shown[i]->SetActive(false);
    }
    // The order follows names[]: index 0 is the banner, 1 the interstitial, 2 the video and 3 the
    // big native advert. The checks below rely on these indices.
    ads->banner = shown[0], ads->inter = shown[1], ads->video = shown[2], ads->bigNative = shown[3];
    Frames(1);  // ADManager registers when its scene starts

    platform::LogCapture log;
    sdk().Login();
    // The fallback logs in within the call itself, so no frame is needed before the flag is
    // checked.
    EXPECT_TRUE(VesskSDKCallback::InitCallback()->IsLogin);
    sdk().Login();  // refused by the facade
    sdk().ShowBanner("0");
    EXPECT_TRUE(shown[0]->activeSelf());
    sdk().ShowReward();
    EXPECT_TRUE(shown[2]->activeSelf());
    sdk().ShowInters();
    sdk().ShowBigNative();
    EXPECT_TRUE(shown[1]->activeSelf());
    EXPECT_TRUE(shown[3]->activeSelf());
    sdk().HidenBanner();
    EXPECT_FALSE(shown[0]->activeSelf());
    // This gets past the login guard because the fallback's Login set the flag earlier. Logged
    // out, the facade would ask for a login instead.
    sdk().Pay(1, "Coin1", "default", "default");
    sdk().Logout();
    EXPECT_FALSE(VesskSDKCallback::InitCallback()->IsLogin);
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    // The full sequence is compared, so an extra or missing line fails. The second Login
    // contributes the facade's refusal, not another channel line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "登录/Login", "玩家已经登录", "显示横幅/ShowBanner:0", "播放激励视频广告/Play RewardVideo ads",
                         "播放插屏广告/Play InterstitialAd  ads", "播放大图广告/showBigNative", "关闭横幅/HideBanner",
                         "支付/Pay==价格/Price1  产品Id/ProductId:Coin1  产品名称/ProductName:default  "
                         "产品描述/ProductDesc：default",
                         "登出/Logout"}));
    engine->scene().Destroy(ads->gameObject());
    Frames(1);
    // ADManager has to take itself off the bus when destroyed, or the next advert event would call
    // a dead component.
    EXPECT_EQ(EventManager::Instance().ListenerCount(ClientEventType::ShowVideo), 0u) << "unregistered on destroy";
}

// ---- the login gate ----

TEST_F(SDKFacadeTest, TheLoginGateAsksHalfASecondAfterItsSceneStartsUnlessLoggedIn) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn);
        sdkHost->Clear();
        LogIn(loggedIn);
        platform::GameObject* gate = engine->scene().CreateObject("FirstIn");
        gate->AddComponent<FirstIn>();
        ASSERT_TRUE(VesskSDKInterface::Instance().OnLoginSuccess) << "handlers installed when created";
        Frames(1);   // started
        // The two waits straddle the half second: 0.45 s is still too early, and 0.1 s more brings
        // it to about 0.55 s, past the delay.
        Seconds(0.45f);
        EXPECT_EQ(sdkHost->Count(SendAndroid::Login), 0);
        Seconds(0.1f);
        EXPECT_EQ(sdkHost->Count(SendAndroid::Login), loggedIn ? 0 : 1);
        // The gate makes itself persistent just in the round where it asks for a login. When
        // already logged in it stays an ordinary scene object.
        EXPECT_EQ(gate->dontDestroyOnLoad, !loggedIn);
        // A persistent gate would outlive a scene change, so it is removed by hand before the next
        // round creates another.
        engine->scene().Destroy(gate);
        Frames(1);
    }
    // The handlers it installed move the login state.
    LogIn(false);
    // The gates are gone by now, but the handlers they installed still answer. Reply type 2 sets
    // the login flag.
    RecordingHost::Reply(2, "player-1");
    Frames(1);
    EXPECT_TRUE(VesskSDKCallback::InitCallback()->IsLogin);
    platform::LogCapture log;
    RecordingHost::Reply(9, "");
    Frames(1);
    EXPECT_FALSE(VesskSDKCallback::InitCallback()->IsLogin);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "登出账号成功！"));
    // Logged in again first, so that the flag turning false below can be credited to reply type 10
    // and not to the earlier type 9.
    LogIn(true);
    RecordingHost::Reply(10, "");
    Frames(1);
    EXPECT_FALSE(VesskSDKCallback::InitCallback()->IsLogin);
}

}  // namespace
}  // namespace game

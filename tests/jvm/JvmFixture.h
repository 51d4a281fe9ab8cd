#pragma once
// A fresh process for each test, as on a phone: statics reset, an engine whose host queue receives the
// bridge's replies, the test host activity (com.squadrun.test.TestHostActivity) as the current activity,
// and the channel installed as SDKInterfaceAndroid over a JniHost. Every handler slot records what it was
// called with and on which thread; a test fails when the VM reported JNI misuse (-Xcheck:jni).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameTypes.h"
#include "jvm/JvmSupport.h"
#include "platform/Engine.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/JniHost.h"
#include "sdk/android/SDKInterfaceAndroid.h"

namespace game::jvmtest {

class JvmFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        env = Env();
        TakeJniWarnings();
        ResetGameStatics();
        JniHost::DropEarlyReplies();
        RegisterGameTypes();
        engine = std::make_unique<platform::Engine>();
        SetBuildList(*engine);
        replies = std::make_unique<JniReplyTarget>(engine->host());
        host = std::make_unique<JavaHost>("com/squadrun/test/TestHostActivity");
        host->MakeCurrent();
        InstallJniChannel();
        receiver = VesskSDKCallback::InitCallback();
        ASSERT_NE(receiver, nullptr);
    }

    void TearDown() override {
        replies.reset();
        engine.reset();
        ResetGameStatics();
        JniHost::DropEarlyReplies();
        JavaHost::ClearCurrent();
        host.reset();
        for (const std::string& w : TakeJniWarnings()) ADD_FAILURE() << "the VM reported JNI misuse: " << w;
    }

    // The channel over a new JniHost reading ActivityHolder.current now.
    void InstallJniChannel() {
        auto jni = std::make_unique<JniHost>(TestLocation());
        jniHost = jni.get();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::move(jni)));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }

    // Every slot records "Slot(args)"; `wrongThread` counts calls off the main thread.
    void RecordEverySlot() {
        VesskSDKInterface& sdk = VesskSDKInterface::Instance();
        const auto note = [this](std::string call) {
            if (std::this_thread::get_id() != mainThread) ++wrongThread;
            calls.push_back(std::move(call));
        };
        sdk.OnInitSDKSuccessful = [note] { note("InitSDKSuccessful"); };
        sdk.OnInitSDKFail = [note] { note("InitSDKFail"); };
        sdk.OnLoginSuccess = [note] { note("LoginSuccess"); };
        sdk.OnLoginFail = [note] { note("LoginFail"); };
        sdk.OnLoginOut = [note] { note("LoginOut"); };
        sdk.OnSwitchAccount = [note] { note("SwitchAccount"); };
        sdk.OnRewardVideo = [note](const std::string& code) { note("RewardVideo(" + code + ")"); };
        sdk.OnRedeemResult = [note](int32_t n, const std::string& type, const std::string& msg) {
            note("RedeemResult(" + std::to_string(n) + "," + type + "," + msg + ")");
        };
        sdk.OnPayResult = [note](int32_t code, const std::string& product, const std::string& order) {
            note("PayResult(" + std::to_string(code) + "," + product + "," + order + ")");
        };
        sdk.OnResourceResult = [note](const std::string& msg) { note("ResourceResult(" + msg + ")"); };
        sdk.OnGameArchiveResult = [note](const std::string& msg) { note("GameArchiveResult(" + msg + ")"); };
        sdk.OnBlockedWordsResult = [note](bool req, bool contain) {
            note(std::string("BlockedWordsResult(") + (req ? "true" : "false") + "," + (contain ? "true" : "false") + ")");
        };
    }

    JNIEnv* env = nullptr;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<JniReplyTarget> replies;
    std::unique_ptr<JavaHost> host;
    JniHost* jniHost = nullptr;  // owned by the installed channel
    VesskSDKCallback* receiver = nullptr;
    std::vector<std::string> calls;
    int wrongThread = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace game::jvmtest

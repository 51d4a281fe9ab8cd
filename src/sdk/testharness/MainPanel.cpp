/*
 * Sends the example scenes' button operations to the SDK facade and logs the answers that come
 * back through the channel interface. Start fills the answer slots, and OnDestroy empties those
 * that still hold this panel's handlers. Requests and answers are not paired: a handler logs
 * whatever result arrives in its slot, whoever asked for it. The one answer that leads to another
 * call is a successful payment, which is reported back as delivered.
 */
#include "sdk/testharness/MainPanel.h"

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneManager.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/testharness/HarnessWiring.h"

namespace game {

namespace {
using platform::Log;

// Calls f at once, and only when the facade exists. Because f is never stored, callers may capture
// locals and parameters by reference.
template <class F>
void WithFacade(F&& f) {
    if (SDKManager* sdk = SDKManager::Instance()) f(*sdk);
}
}  // namespace

void MainPanel::Describe(platform::FieldList<MainPanel>& f) {
    f.Add("testRedeemCode", &MainPanel::testRedeemCode)
        .Method("Login", &MainPanel::Login)
        .Method("GoToADPanel", &MainPanel::GoToADPanel)
        .Method("GoToPayPanel", &MainPanel::GoToPayPanel)
        .Method("GoToGiftPanel", &MainPanel::GoToGiftPanel)
        .Method("BackMainPanel", &MainPanel::BackMainPanel)
        .Method("Exit", &MainPanel::Exit)
        .Method("ShowBanner", &MainPanel::ShowBanner)
        .Method("ShowInters", &MainPanel::ShowInters)
        .Method("ShowRewardVideo", &MainPanel::ShowRewardVideo)
        .Method("Gift", &MainPanel::Gift)
        .Method("Pay", &MainPanel::Pay);
}

void MainPanel::Start() {
    using harness::Put;
    // Instance makes a channel interface if there is none, so the slots can be filled here. Each
    // Put replaces what the slot held, so when two panels fill the same slot the one that starts
    // last gets the answers.
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    Put(sdk.OnLoginSuccess, this, [] { Log::Info("登录成功！"); });
    Put(sdk.OnLoginFail, this, [] { Log::Info("登录失败！"); });
    Put(sdk.OnInitSDKSuccessful, this, [] { Log::Info("sdk初始化成功"); });
    Put(sdk.OnInitSDKFail, this, [] { Log::Info("sdk初始化失败"); });
    Put(sdk.OnRewardVideo, this,
        [](const std::string& code) { Log::Info(code == "1" ? "激励视频播放成功" : "激励视频播放失败"); });
    // The same rule as the payment tab's: the host's message decides, not the number of props.
    Put(sdk.OnRedeemResult, this, [](int32_t, const std::string&, const std::string& msg) {
        Log::Info(harness::RedeemSucceeded(msg) ? "道具下放成功" : "道具下放失败");
    });
    // Code 0 is success and 1 is failure; any other code is ignored without a log line. On success
    // the order is marked as delivered before the success line is written, and no coins are
    // counted here, unlike in the payment tab.
    Put(sdk.OnPayResult, this, [](int32_t code, const std::string&, const std::string& orderId) {
        if (code == 1) {
            Log::Info("支付失败");
        } else if (code == 0) {
            WithFacade([&](SDKManager& s) { s.SetPropDeliveredComplete(orderId); });
            Log::Info("支付成功");
        }
    });
}

void MainPanel::OnDestroy() {
    // Uses the existing interface only, so that tearing down a scene does not create one.
    VesskSDKInterface* sdk = harness::ExistingInterface();
    if (!sdk) return;
    using harness::TakeBack;
    TakeBack(sdk->OnLoginSuccess, this);
    TakeBack(sdk->OnLoginFail, this);
    TakeBack(sdk->OnInitSDKSuccessful, this);
    TakeBack(sdk->OnInitSDKFail, this);
    TakeBack(sdk->OnRewardVideo, this);
    TakeBack(sdk->OnRedeemResult, this);
    TakeBack(sdk->OnPayResult, this);
}

void MainPanel::Login() {
    WithFacade([](SDKManager& s) { s.Login(); });
}

void MainPanel::GoToADPanel() { engine().scenes().LoadSceneAsync("ExampleAD"); }
void MainPanel::GoToPayPanel() { engine().scenes().LoadSceneAsync("ExamplePay"); }
void MainPanel::GoToGiftPanel() { engine().scenes().LoadSceneAsync("ExampleGift"); }
void MainPanel::BackMainPanel() { engine().scenes().LoadScene("main"); }

void MainPanel::Exit() {
    WithFacade([](SDKManager& s) { s.Exit(); });
}

void MainPanel::ShowBanner() {
    WithFacade([](SDKManager& s) { s.ShowBanner("0"); });
}

void MainPanel::ShowInters() {
    WithFacade([](SDKManager& s) { s.ShowInters(); });
    // Written even when there is no facade, so this line shows that the button was pressed, not
    // that an advert appeared.
    Log::Info("mainPanel 显示插屏");
}

void MainPanel::ShowRewardVideo() {
    WithFacade([](SDKManager& s) { s.ShowReward(); });
}

void MainPanel::Gift() {
    if (testRedeemCode.empty()) {
        Log::Error("MainPanel: this scene sets no testRedeemCode; nothing is redeemed");
        return;
    }
    // The lambda may use this panel's own string because WithFacade runs it before returning.
    WithFacade([this](SDKManager& s) { s.GetGift(testRedeemCode); });
}

void MainPanel::Pay() {
    WithFacade([](SDKManager& s) { s.Pay(100, "20052151", "歌曲", "测试"); });
}

}  // namespace game

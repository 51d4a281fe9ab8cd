/*
 * Serves the channel interface without any real service behind it: each request ends in a log
 * line. Banner, interstitial, video and big native requests are first announced on the client
 * event bus, where listeners can show something in their place. Login and Logout also set the
 * shared login flag on the callback receiver. No method here calls a reply handler itself.
 */
#include "sdk/SDKInterfaceDefault.h"

#include "platform/log/Log.h"
#include "sdk/ClientEvents.h"
#include "sdk/VesskSDKCallback.h"

namespace game {

namespace {
void Say(const std::string& line) { platform::Log::Info(line); }
// Sends an empty parameter list, so listeners learn only the type of the event. The bus is created
// here if nothing has used it yet.
void Announce(ClientEventType type) { EventManager::Instance().DispatchClientEvent(type, {}); }
void SetLogin(bool on) {
    // Without a receiver the flag is left alone and the caller still logs its line.
    if (VesskSDKCallback* receiver = VesskSDKCallback::InitCallback()) receiver->IsLogin = on;
}
}  // namespace

// Login takes effect at once through the flag, which FirstIn::CheckLogin reads; OnLoginSuccess is
// not called here.
void SDKInterfaceDefault::Login() {
    SetLogin(true);
    Say("登录/Login");
}

// Leaves the login flag as it was, unlike Logout.
void SDKInterfaceDefault::SwitchAccount() { Say("切换账号/SwitchAccount"); }

void SDKInterfaceDefault::Logout() {
    SetLogin(false);
    Say("登出/Logout");
}

void SDKInterfaceDefault::ShowSplash() { Say("显示闪屏/ShowSplash"); }

// The msg text reaches only the log, not the listeners.
void SDKInterfaceDefault::ShowBanner(const std::string& msg) {
    Announce(ClientEventType::ShowBanner);
    Say("显示横幅/ShowBanner:" + msg);
}

void SDKInterfaceDefault::HideBanner() {
    Announce(ClientEventType::HideBanner);
    Say("关闭横幅/HideBanner");
}

void SDKInterfaceDefault::ShowInters() {
    Announce(ClientEventType::ShowInter);
    Say("播放插屏广告/Play InterstitialAd  ads");
}

// Does not touch OnRewardVideo, so a request waiting in MineSDKManager is not closed by this
// method itself.
void SDKInterfaceDefault::ShowReward() {
    Announce(ClientEventType::ShowVideo);
    Say("播放激励视频广告/Play RewardVideo ads");
}

void SDKInterfaceDefault::showBigNative() {
    Announce(ClientEventType::ShowBigNative);
    Say("播放大图广告/showBigNative");
}

void SDKInterfaceDefault::checkBigNative() { Say("点击大图广告/checkBigNative"); }
// Only logs: the bus has an event for showing the big native advert but none for hiding it.
void SDKInterfaceDefault::hideBigNative() { Say("关闭大图广告/hideBigNative"); }
// Not announced as ShowVideo, so listeners of that event do not hear of it.
void SDKInterfaceDefault::ShowHiddenVideo() { Say("特殊激励视频/Show Hidden Video"); }

// The price is printed as the bare integer it was given, and no pay result is produced.
void SDKInterfaceDefault::Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                              const std::string& ProductDesc) {
    Say("支付/Pay==价格/Price" + std::to_string(Price) + "  产品Id/ProductId:" + ProductId +
        "  产品名称/ProductName:" + ProductName + "  产品描述/ProductDesc：" + ProductDesc);
}

void SDKInterfaceDefault::SetPropDeliveredComplete(const std::string& orderId) { Say("分发道具完成：" + orderId); }
void SDKInterfaceDefault::Gift(const std::string& msg) { Say("兑换礼品/Gift：" + msg); }
void SDKInterfaceDefault::Exit() { Say("退出/Exit"); }
void SDKInterfaceDefault::queryGameData(const std::string& Url) { Say("查询游戏数据/queryGameData：" + Url); }
// Both arguments are ignored and nothing is stored, so getGameArchive has nothing to give back.
void SDKInterfaceDefault::setGameArchive(const std::string&, const std::string&) { Say("游戏存档/Game save"); }
void SDKInterfaceDefault::getGameArchive(const std::string&) { Say("游戏读档/Game loading"); }
void SDKInterfaceDefault::ClearGameArchive(const std::string&) { Say("清理存档/Clear Game Archive"); }
void SDKInterfaceDefault::Openforum() { Say("打开论坛/Openforum"); }
void SDKInterfaceDefault::OpenMoreGame() { Say("打开更多游戏/OpenMoreGame"); }
void SDKInterfaceDefault::UmCustomEvent(const std::string&) { Say("打点调用/UmCustomEvent"); }
// The event's arguments are left out of the line.
void SDKInterfaceDefault::UmCustomEvents(const std::string&, const std::string&) {
    Say("多参数自定义打点/UmCustomEvents");
}
void SDKInterfaceDefault::UmRegisterEvent(const std::string&) { Say("注册打点/RegisterEven"); }
void SDKInterfaceDefault::getBlockedWords(const std::string&) { Say("敏感词检测/get Blocked Words"); }

int32_t SDKInterfaceDefault::requestChannelValue() {
    Say("渠道号/request Channel Value");
    // Zero on every call, with a log line each time.
    return 0;
}

void SDKInterfaceDefault::ShowFloatIcon(float, float) { Say("显示图标/Show Float Icon"); }
void SDKInterfaceDefault::HideFloatIcon() { Say("关闭图标/Hide Float Icon"); }
// Nothing calls it; a line still shows a developer that it was asked.
void SDKInterfaceDefault::ReportEvent(const std::string&) { Say("上报事件/ReportEvent"); }
void SDKInterfaceDefault::SelectmutualPush(int32_t) { Say("游戏互推/Select mutual Push"); }
void SDKInterfaceDefault::setUserProperty(const std::string&) { Say("设置用户属性:/setUserProperty"); }

}  // namespace game

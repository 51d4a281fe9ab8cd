#include "sdk/FirstIn.h"

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Scheduler.h"
#include "sdk/MineSDKManager.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"

namespace game {

namespace {
void SetLogin(bool on) {
    if (VesskSDKCallback* receiver = VesskSDKCallback::InitCallback()) receiver->IsLogin = on;
}
}  // namespace

void FirstIn::Awake() {
    using platform::Log;
    VesskSDKInterface& sdk = VesskSDKInterface::Instance();
    sdk.OnLoginSuccess = [] {
        Log::Info("登录成功,进入游戏...");
        Log::Info("Login successful, enter the game...");
        SetLogin(true);
    };
    sdk.OnLoginFail = [] {
        Log::Error("登录失败！");
        Log::Error("Login failed!");
    };
    sdk.OnInitSDKSuccessful = [] {
        Log::Info("初始化成功，登录游戏");
        Log::Info("SDK Initialization succeeded. Login to the game");
    };
    sdk.OnInitSDKFail = [] {
        Log::Error("SDK初始化失败！");
        Log::Error("SDK initialization failed!");
    };
    // These two report success on the error level, as the host's own logs do.
    sdk.OnSwitchAccount = [] {
        Log::Error("切换账号成功！");
        Log::Error("Account switching succeeded");
        SetLogin(false);
    };
    sdk.OnLoginOut = [] {
        Log::Error("登出账号成功！");
        Log::Error("Account logout succeeded");
        SetLogin(false);
    };
}

void FirstIn::Start() {
    // The loading scene this sits in is usually replaced well within the half second, which would drop
    // the check unrun: the object outlives loads until the check has been made.
    gameObject()->dontDestroyOnLoad = true;
    engine().scheduler().Invoke(this, kLoginDelay, [this] { CheckLogin(); });
}

void FirstIn::CheckLogin() {
    VesskSDKCallback* receiver = VesskSDKCallback::InitCallback();
    if (receiver && receiver->IsLogin) {
        gameObject()->dontDestroyOnLoad = false;  // left to the scene it is in now
        return;
    }
    if (SDKManager* sdk = SDKManager::Instance()) sdk->Login();
    gameObject()->dontDestroyOnLoad = true;
}

void OnShowBannerAndInters::OnEnable() {
    MineSDKManager::Instance().ShowBanner("0");
    MineSDKManager::Instance().ShowInters();
}

}  // namespace game

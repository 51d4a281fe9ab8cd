#pragma once
// The channel interface: every request the game makes of the channel SDK (login, adverts, payments,
// archives, events), and the twelve result-handler slots through which the answers come back.
//
// One implementation lives for the whole process (Instance): on a phone the Android one over JNI; the
// desktop game installs the Android one over its in-process host; without anything installed it is the
// logging fallback (SDKInterfaceDefault). Requests go out at once; answers arrive later, on the main
// thread, through the receiver (VesskSDKCallback), which calls the handler in the matching slot. A slot
// holds at most one handler: assigning replaces what was there.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

using InitSDKSuccessful = std::function<void()>;
using InitSDKFail = std::function<void()>;
using LoginSuccess = std::function<void()>;
using LoginFailResult = std::function<void()>;
using LogOutResult = std::function<void()>;
using SwitchAccountResult = std::function<void()>;
using RewardVideo = std::function<void(const std::string& code)>;
using RedeemResult = std::function<void(int32_t propNumber, const std::string& propType, const std::string& msg)>;
using PayResult = std::function<void(int32_t code, const std::string& productId, const std::string& orderId)>;
using ResourceResult = std::function<void(const std::string& msg)>;
using GameArchiveResult = std::function<void(const std::string& msg)>;
using BlockedWordsResult = std::function<void(bool reqSuccess, bool isContain)>;

class VesskSDKInterface {
public:
    virtual ~VesskSDKInterface() = default;

    // The handler slots, in protocol order.
    InitSDKSuccessful OnInitSDKSuccessful;
    InitSDKFail OnInitSDKFail;
    LoginSuccess OnLoginSuccess;
    LoginFailResult OnLoginFail;
    LogOutResult OnLoginOut;
    SwitchAccountResult OnSwitchAccount;
    RewardVideo OnRewardVideo;
    RedeemResult OnRedeemResult;
    PayResult OnPayResult;
    ResourceResult OnResourceResult;
    GameArchiveResult OnGameArchiveResult;
    BlockedWordsResult OnBlockedWordsResult;

    virtual void Login() = 0;
    virtual void SwitchAccount() = 0;
    virtual void Logout() = 0;
    virtual void ShowBanner(const std::string& msg) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowSplash() = 0;
    virtual bool getIntersFlag() = 0;
    virtual void ShowInters() = 0;
    virtual bool getVideoFlag() = 0;
    virtual void ShowReward() = 0;
    virtual bool getBigNativeFlag() = 0;
    virtual void showBigNative() = 0;
    virtual void hideBigNative() = 0;
    virtual void checkBigNative() = 0;
    virtual bool getHiddenVideoFlag() = 0;
    virtual void ShowHiddenVideo() = 0;
    virtual void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
                     const std::string& ProductDesc) = 0;
    virtual void SetPropDeliveredComplete(const std::string& orderId) = 0;
    virtual void Gift(const std::string& msg) = 0;
    virtual bool isSupportExit() = 0;
    virtual void Exit() = 0;
    virtual void queryGameData(const std::string& Url) = 0;
    virtual void setGameArchive(const std::string& gameArchiveVersion, const std::string& gameArchive) = 0;
    virtual void getGameArchive(const std::string& gameArchiveVersion) = 0;
    virtual void ClearGameArchive(const std::string& gameArchiveVersion) = 0;
    virtual void Openforum() = 0;
    virtual void OpenMoreGame() = 0;
    virtual void UmCustomEvent(const std::string& Event) = 0;
    virtual void UmCustomEvents(const std::string& key, const std::string& value) = 0;
    virtual void UmRegisterEvent(const std::string& Event) = 0;
    virtual void getBlockedWords(const std::string& words) = 0;
    virtual int32_t requestChannelValue() = 0;
    virtual void ShowFloatIcon(float posx, float posy) = 0;
    virtual void HideFloatIcon() = 0;
    virtual void ReportEvent(const std::string& Event) = 0;
    virtual void SelectmutualPush(int32_t pushStyle) = 0;
    virtual void setUserProperty(const std::string& str) = 0;

    // The implementation, created on first use (the fallback unless one was installed).
    static VesskSDKInterface& Instance();
    // Installs the implementation the runner chose (before the first use; a later call replaces the
    // current one, handlers and all). Null goes back to "create the fallback on first use".
    static void Install(std::unique_ptr<VesskSDKInterface> implementation);
    static bool Installed();
    static void ResetStatics() { Install(nullptr); }

private:
    static std::unique_ptr<VesskSDKInterface> _instance;
};

}  // namespace game

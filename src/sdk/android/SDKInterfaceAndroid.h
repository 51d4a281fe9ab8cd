#pragma once
// The channel interface on Android: every request becomes one call of the host activity's
// ReciveMessageFromZandor(code, payload), and the readiness flags and the channel number are direct
// calls of its query methods. The host is reached through AndroidHost: over JNI on a phone (JniHost),
// in-process on the desktop (LocalHost). A host that is missing or fails is logged by the host; flags
// then read false and the channel 0, so no advert is shown and nothing is paid for.
#include <memory>

#include "sdk/SdkCodes.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/AndroidHost.h"

namespace game {

class SDKInterfaceAndroid final : public VesskSDKInterface {
public:
    explicit SDKInterfaceAndroid(std::unique_ptr<AndroidHost> host);

    AndroidHost* host() const { return jo.get(); }

    void Login() override;
    void SwitchAccount() override;
    void Logout() override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    bool getIntersFlag() override;
    void ShowInters() override;
    bool getVideoFlag() override;
    void ShowReward() override;
    bool getBigNativeFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    bool getHiddenVideoFlag() override;
    void ShowHiddenVideo() override;
    void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
             const std::string& ProductDesc) override;
    void SetPropDeliveredComplete(const std::string& orderId) override;
    void Gift(const std::string& msg) override;
    bool isSupportExit() override;
    void Exit() override;
    void queryGameData(const std::string& Url) override;
    void setGameArchive(const std::string& gameArchiveVersion, const std::string& gameArchive) override;
    void getGameArchive(const std::string& gameArchiveVersion) override;
    void ClearGameArchive(const std::string& gameArchiveVersion) override;
    void Openforum() override;
    void OpenMoreGame() override;
    void UmCustomEvent(const std::string& Event) override;
    void UmCustomEvents(const std::string& key, const std::string& value) override;
    void UmRegisterEvent(const std::string& Event) override;
    void getBlockedWords(const std::string& words) override;
    int32_t requestChannelValue() override;
    void ShowFloatIcon(float posx, float posy) override;
    void HideFloatIcon() override;
    void ReportEvent(const std::string& Event) override;
    void SelectmutualPush(int32_t pushStyle) override;
    void setUserProperty(const std::string& str) override;

    void SendMessageToAndroid(SendAndroid Type, const std::string& msg);

private:
    bool Flag(const char* method);

    std::unique_ptr<AndroidHost> jo;  // the host activity
};

}  // namespace game

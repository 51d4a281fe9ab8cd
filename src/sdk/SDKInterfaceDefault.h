#pragma once
// The channel interface with no host behind it (tests, a build without a phone): every readiness
// question is answered yes, the login flag follows the requests at once, every request writes a
// bilingual info line, and the adverts are announced on the client-event bus so that ADManager's
// placeholders appear. No handler slot is ever called: videos and purchases never report a result.
#include "sdk/VesskSDKInterface.h"

namespace game {

class SDKInterfaceDefault final : public VesskSDKInterface {
public:
    void Login() override;
    void SwitchAccount() override;
    void Logout() override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    bool getIntersFlag() override { return true; }
    void ShowInters() override;
    bool getVideoFlag() override { return true; }
    void ShowReward() override;
    bool getBigNativeFlag() override { return true; }
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    bool getHiddenVideoFlag() override { return true; }
    void ShowHiddenVideo() override;
    void Pay(int32_t Price, const std::string& ProductId, const std::string& ProductName,
             const std::string& ProductDesc) override;
    void SetPropDeliveredComplete(const std::string& orderId) override;
    void Gift(const std::string& msg) override;
    bool isSupportExit() override { return true; }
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
};

}  // namespace game

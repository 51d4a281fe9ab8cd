#pragma once
// The channel interface on iOS. Only the adverts reach the native plugin (through IOSSDKManager); login
// state, the account id and video results come back through IosZandorCallBack. Every other request does
// nothing or writes one info line, and the readiness flags are fixed: interstitials, videos and the exit
// are always available, a big native advert never is (so the facade never shows one), and neither is a
// hidden video: the plugin has none, and a claim that waited for one would never complete.
#include "sdk/VesskSDKInterface.h"

namespace game {

class SDKInterfaceIOS final : public VesskSDKInterface {
public:
    void Login() override {}
    void SwitchAccount() override {}
    void Logout() override {}
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override {}
    bool getIntersFlag() override { return true; }
    void ShowInters() override;
    bool getVideoFlag() override { return true; }
    void ShowReward() override;
    bool getBigNativeFlag() override { return false; }
    void showBigNative() override {}
    void hideBigNative() override {}
    void checkBigNative() override {}
    bool getHiddenVideoFlag() override { return false; }
    void ShowHiddenVideo() override;
    void Pay(int32_t, const std::string&, const std::string&, const std::string&) override {}
    void SetPropDeliveredComplete(const std::string&) override {}
    void Gift(const std::string&) override {}
    bool isSupportExit() override { return true; }
    void Exit() override {}
    void queryGameData(const std::string&) override {}
    void setGameArchive(const std::string&, const std::string&) override {}
    void getGameArchive(const std::string&) override {}
    void ClearGameArchive(const std::string&) override {}
    void Openforum() override {}
    void OpenMoreGame() override {}
    void UmCustomEvent(const std::string&) override {}
    void UmCustomEvents(const std::string&, const std::string&) override {}
    void UmRegisterEvent(const std::string&) override {}
    void getBlockedWords(const std::string&) override {}
    int32_t requestChannelValue() override { return 0; }
    void ShowFloatIcon(float posx, float posy) override;
    void HideFloatIcon() override;
    // The plugin has no event reporting or user properties; nothing in the game asks for them.
    void ReportEvent(const std::string&) override {}
    void SelectmutualPush(int32_t pushStyle) override;
    void setUserProperty(const std::string&) override {}
};

}  // namespace game

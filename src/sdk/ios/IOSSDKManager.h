#pragma once
// The iOS bridge object: a component on the persistent object "IOSSDKManager" whose ten operations are
// the entry points of the iOS native plugin (IosPlugin.h). Without a plugin (the Android and desktop
// programs) every one of them does nothing. While it lives, the plugin's messages reach the engine's host
// message queue, and through it IosZandorCallBack.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

class IOSSDKManager final : public platform::Component {
public:
    static constexpr const char* kObjectName = "IOSSDKManager";

    static void Describe(platform::FieldList<IOSSDKManager>&) {}

    // The live bridge, created on first use and kept across scene loads (null only when no engine runs).
    static IOSSDKManager* Instance();

    void TolvSDKInit();
    void TolvSDKLogin();
    void TolvSDKLogOut();
    void TolvSDKSwitchAccount();
    void TolvSDKPay(const std::string& str);
    void TolvSdkLogout();
    void TolvSdkShowBanner();
    void TolvSdkHiddenBanner();
    void TolvSdkShowInters();
    void TolvSdkShowVideo();

    void OnDestroy() override;

    static void ResetStatics() { _instance.Reset(); }

private:
    static inline platform::Handle<IOSSDKManager> _instance;
};

}  // namespace game

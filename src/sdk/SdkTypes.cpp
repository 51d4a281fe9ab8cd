#include "sdk/SdkTypes.h"

#include "platform/data/TypeRegistry.h"
#include "sdk/ClientEvents.h"
#include "sdk/FirstIn.h"
#include "sdk/MineSDKManager.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"

namespace game {

void RegisterSdkTypes() {
    auto& r = platform::TypeRegistry::Get();
    r.Register<VesskSDKCallback>("VesskSDKCallback");
    r.Register<SDKManager>("SDKManager");
    r.Register<ADManager>("ADManager");
    r.Register<FirstIn>("FirstIn");
    r.Register<OnShowBannerAndInters>("OnShowBannerAndInters");
}

void ResetSdkStatics() {
    MineSDKManager::ResetStatics();
    VesskSDKInterface::ResetStatics();
    VesskSDKCallback::ResetStatics();
    SDKManager::ResetStatics();
    EventManager::ResetStatics();
}

}  // namespace game

/*
 * Registers the SDK components with the type registry under fixed names and clears the SDK's
 * process-wide state. Documents refer to the strings, so renaming a class must leave them
 * unchanged.
 */
#include "sdk/SdkTypes.h"

#include "platform/data/TypeRegistry.h"
#include "sdk/ClientEvents.h"
#include "sdk/FirstIn.h"
#include "sdk/GAManager.h"
#include "sdk/MineSDKManager.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/desktop/AdPlaceholder.h"
#include "sdk/desktop/VideoAdPlayer.h"
#include "sdk/ios/IosTypes.h"
#include "sdk/testharness/HarnessTypes.h"

namespace game {

void RegisterSdkTypes() {
    auto& r = platform::TypeRegistry::Get();
    r.Register<VesskSDKCallback>("VesskSDKCallback");
    r.Register<SDKManager>("SDKManager");
    r.Register<ADManager>("ADManager");
    r.Register<AdPlaceholder>("AdPlaceholder");
    r.Register<VideoAdPlayer>("VideoAdPlayer");
    r.Register<FirstIn>("FirstIn");
    r.Register<OnShowBannerAndInters>("OnShowBannerAndInters");
    RegisterIosTypes();
    RegisterHarnessTypes();
    r.Register<GAManager>("GAManager");
}

// For the receiver and the facade this empties the handles but destroys no object. InitCallback
// searches the scene by name and can pick its object up again, whereas SDKManager::Instance makes
// a new one.
void ResetSdkStatics() {
    MineSDKManager::ResetStatics();
    VesskSDKInterface::ResetStatics();
    VesskSDKCallback::ResetStatics();
    SDKManager::ResetStatics();
    EventManager::ResetStatics();
    ResetIosStatics();
    analytics::AnalyticsClient::ResetStatics();
}

}  // namespace game

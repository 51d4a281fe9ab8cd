/*
 * Registers the two iOS components under their type names, and resets their static handles
 * together with the plugin table, the queue and the waiting messages.
 */
#include "sdk/ios/IosTypes.h"

#include "platform/data/TypeRegistry.h"
#include "sdk/ios/IOSSDKManager.h"
#include "sdk/ios/IosPlugin.h"
#include "sdk/ios/IosZandorCallBack.h"

namespace game {

void RegisterIosTypes() {
    auto& r = platform::TypeRegistry::Get();
    r.Register<IOSSDKManager>("IOSSDKManager");
    r.Register<IosZandorCallBack>("IosZandorCallBack");
}

void ResetIosStatics() {
    IOSSDKManager::ResetStatics();
    IosZandorCallBack::ResetStatics();
    ios::ResetPluginStatics();
}

}  // namespace game

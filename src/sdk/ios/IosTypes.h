#pragma once

namespace game {

// Registers the iOS bridge's components (IOSSDKManager, IosZandorCallBack).
void RegisterIosTypes();
// Back to a fresh process: the bridge singletons, the plugin's table and its waiting messages.
void ResetIosStatics();

}  // namespace game

/*
 * Owns the one channel implementation, building the logging fallback on demand when none is held.
 */
#include "sdk/VesskSDKInterface.h"

#include "sdk/SDKInterfaceDefault.h"

namespace game {

std::unique_ptr<VesskSDKInterface> VesskSDKInterface::_instance;

VesskSDKInterface& VesskSDKInterface::Instance() {
    if (!_instance) _instance = std::make_unique<SDKInterfaceDefault>();
    return *_instance;
}

// Destroys the previous implementation, so references obtained earlier from Instance dangle.
void VesskSDKInterface::Install(std::unique_ptr<VesskSDKInterface> implementation) {
    _instance = std::move(implementation);
}

bool VesskSDKInterface::Installed() { return _instance != nullptr; }

}  // namespace game

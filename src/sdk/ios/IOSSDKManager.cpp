/*
 * Turns each bridge operation into one CallPlugin with the matching entry, and ties the plugin's
 * message queue to the life of one scene object. Instance creates that object on demand and
 * attaches the engine's host queue to it. When the same object is destroyed, OnDestroy detaches
 * the queue, so a later Instance call starts over with a new object.
 */
#include "sdk/ios/IOSSDKManager.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/ios/IosPlugin.h"

namespace game {

using ios::CallPlugin;
using ios::Entry;

IOSSDKManager* IOSSDKManager::Instance() {
    if (IOSSDKManager* live = _instance.Get()) return live;
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    platform::GameObject* go = engine->scene().CreateObject(kObjectName);
    IOSSDKManager* bridge = go->AddComponent<IOSSDKManager>();
    _instance = bridge;
    go->dontDestroyOnLoad = true;
    // Comes last because attaching at once moves the messages that waited into the queue.
    ios::AttachMessageQueue(&engine->host());
    return bridge;
}

void IOSSDKManager::OnDestroy() {
    // Another component of this type may be destroyed without touching the handle or the queue;
    // only the one Instance made clears them.
    if (_instance.Get() == this) {
        _instance.Reset();
        ios::DetachMessageQueue(&engine().host());
    }
}

void IOSSDKManager::TolvSDKInit() { CallPlugin(Entry::TolvSDKInit); }
void IOSSDKManager::TolvSDKLogin() { CallPlugin(Entry::TolvSDKLogin); }
void IOSSDKManager::TolvSDKLogOut() { CallPlugin(Entry::TolvSDKLogOut); }
void IOSSDKManager::TolvSDKSwitchAccount() { CallPlugin(Entry::TolvSDKSwitchAccount); }
void IOSSDKManager::TolvSDKPay(const std::string& str) { CallPlugin(Entry::TolvSDKPay, str.c_str()); }
void IOSSDKManager::TolvSdkLogout() { CallPlugin(Entry::TolvSdkLogout); }
void IOSSDKManager::TolvSdkShowBanner() { CallPlugin(Entry::TolvSdkShowBanner); }
void IOSSDKManager::TolvSdkHiddenBanner() { CallPlugin(Entry::TolvSdkHiddenBanner); }
void IOSSDKManager::TolvSdkShowInters() { CallPlugin(Entry::TolvSdkShowInters); }
void IOSSDKManager::TolvSdkShowVideo() { CallPlugin(Entry::TolvSdkShowVideo); }

}  // namespace game

#pragma once
// The C interface between the game and the iOS native plugin, in both directions.
//
// Game to plugin: the plugin fills a TolvIosPlugin with its functions and hands it to
// TolvIosRegisterPlugin, once, before the game asks for anything (the table is copied, so it may live on
// the plugin's stack). Any entry may be null; a call of a null entry, or any call while no plugin is
// registered, does nothing and writes one error line per entry point (not per call), so a developer sees
// what the plugin lacks without a flood of lines. Registering null removes the plugin. The game calls the
// entries on its main thread; the string of TolvSDKPay is valid only during the call.
//
// Plugin to game: TolvIosSendMessage(object, method, message), from any thread, queues one string for a
// method of a scene object; the main loop delivers it between frames (IosZandorCallBack's five methods,
// on the object whose name the scene gives it). Messages sent before the game's engine is listening wait
// (at most kTolvIosMaxEarlyMessages of them) and are delivered once it is. Null texts count as empty,
// except a null object or method name, which drops the message with an error line.
#ifdef __cplusplus
#include <cstddef>
extern "C" {
#endif

typedef struct TolvIosPlugin {
    void (*TolvSDKInit)(void);
    void (*TolvSDKLogin)(void);
    void (*TolvSDKLogOut)(void);
    void (*TolvSDKSwitchAccount)(void);
    void (*TolvSDKPay)(const char* str);
    void (*TolvSdkLogout)(void);
    void (*TolvSdkShowBanner)(void);
    void (*TolvSdkHiddenBanner)(void);
    void (*TolvSdkShowInters)(void);
    void (*TolvSdkShowVideo)(void);
} TolvIosPlugin;

void TolvIosRegisterPlugin(const TolvIosPlugin* plugin);
void TolvIosSendMessage(const char* objectName, const char* methodName, const char* message);

#ifdef __cplusplus
}  // extern "C"

namespace platform {
class HostMessageQueue;
}

namespace game::ios {

inline constexpr size_t kTolvIosMaxEarlyMessages = 256;

// The ten entry points, by their plugin names.
enum class Entry {
    TolvSDKInit,
    TolvSDKLogin,
    TolvSDKLogOut,
    TolvSDKSwitchAccount,
    TolvSDKPay,
    TolvSdkLogout,
    TolvSdkShowBanner,
    TolvSdkHiddenBanner,
    TolvSdkShowInters,
    TolvSdkShowVideo,
};
const char* EntryName(Entry entry);

// Calls an entry of the registered plugin (see above for a missing one). `str` is for TolvSDKPay only.
void CallPlugin(Entry entry, const char* str = nullptr);
bool PluginRegistered();

// Where TolvIosSendMessage puts messages: the engine's host queue while attached (IOSSDKManager does it).
void AttachMessageQueue(platform::HostMessageQueue* queue);
// Detaches only if `queue` is the one attached.
void DetachMessageQueue(platform::HostMessageQueue* queue);

// A fresh process: no plugin, no queue, no waiting messages, every error line not yet written.
void ResetPluginStatics();

}  // namespace game::ios
#endif

/*
 * Keeps two separate pieces of state, each under its own mutex: the plugin's function table with
 * its once-only error flags, and the message queue with the messages that came before it. A call
 * to the plugin copies one function pointer under the first lock and runs it after release. A
 * message from the plugin goes straight to the attached queue, or waits in gEarly until
 * AttachMessageQueue hands it over in order of arrival.
 */
#include "sdk/ios/IosPlugin.h"

#include <array>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostMessageQueue.h"
#include "platform/log/Log.h"

namespace game::ios {

namespace {

using platform::Log;

// Must equal the number of Entry values, because CallPlugin uses the value itself as an index into
// gReported.
constexpr size_t kEntryCount = 10;

// The plugin's table and which missing entries were already reported. Guarded by its own mutex: a
// plugin may send a message from inside one of its entries, which takes the message mutex.
std::mutex gPluginMutex;
TolvIosPlugin gPlugin{};
bool gRegistered = false;
std::array<bool, kEntryCount> gReported{};

// Covers gQueue and gEarly together, so no queue can be attached between the check for one and the
// storing of an early message.
std::mutex gMessageMutex;
platform::HostMessageQueue* gQueue = nullptr;
std::vector<platform::HostMessage> gEarly;

using VoidFn = void (*)(void);

// TolvSDKPay takes a string and does not fit VoidFn, so it gives null here and CallPlugin reads it
// from the table itself.
VoidFn VoidEntry(const TolvIosPlugin& p, Entry entry) {
    switch (entry) {
        case Entry::TolvSDKInit: return p.TolvSDKInit;
        case Entry::TolvSDKLogin: return p.TolvSDKLogin;
        case Entry::TolvSDKLogOut: return p.TolvSDKLogOut;
        case Entry::TolvSDKSwitchAccount: return p.TolvSDKSwitchAccount;
        case Entry::TolvSdkLogout: return p.TolvSdkLogout;
        case Entry::TolvSdkShowBanner: return p.TolvSdkShowBanner;
        case Entry::TolvSdkHiddenBanner: return p.TolvSdkHiddenBanner;
        case Entry::TolvSdkShowInters: return p.TolvSdkShowInters;
        case Entry::TolvSdkShowVideo: return p.TolvSdkShowVideo;
        case Entry::TolvSDKPay: return nullptr;
    }
    return nullptr;
}

}  // namespace

const char* EntryName(Entry entry) {
    switch (entry) {
        case Entry::TolvSDKInit: return "TolvSDKInit";
        case Entry::TolvSDKLogin: return "TolvSDKLogin";
        case Entry::TolvSDKLogOut: return "TolvSDKLogOut";
        case Entry::TolvSDKSwitchAccount: return "TolvSDKSwitchAccount";
        case Entry::TolvSDKPay: return "TolvSDKPay";
        case Entry::TolvSdkLogout: return "TolvSdkLogout";
        case Entry::TolvSdkShowBanner: return "TolvSdkShowBanner";
        case Entry::TolvSdkHiddenBanner: return "TolvSdkHiddenBanner";
        case Entry::TolvSdkShowInters: return "TolvSdkShowInters";
        case Entry::TolvSdkShowVideo: return "TolvSdkShowVideo";
    }
    return "?";
}

void CallPlugin(Entry entry, const char* str) {
    VoidFn fn = nullptr;
    void (*pay)(const char*) = nullptr;
    bool registered = false;
    bool report = false;
    {
        // Only the pointer is read under the lock; the call comes after the block. std::mutex is
        // not recursive, so an entry that called TolvIosRegisterPlugin from inside would otherwise
        // lock it a second time.
        std::lock_guard lock(gPluginMutex);
        registered = gRegistered;
        if (registered) {
            if (entry == Entry::TolvSDKPay)
                pay = gPlugin.TolvSDKPay;
            else
                fn = VoidEntry(gPlugin, entry);
        }
        if (!fn && !pay) {
            // The first miss of an entry finds false, reports and sets the flag; the second finds
            // true and stays silent until a registration or a reset clears it.
            bool& done = gReported[static_cast<size_t>(entry)];
            report = !done;
            done = true;
        }
    }
    if (pay) {
        // The plugin receives an empty string in place of null.
        pay(str ? str : "");
        return;
    }
    if (fn) {
        fn();
        return;
    }
    if (report) {
        Log::Error(std::string("IOSSDKManager: ") +
                   (registered ? "the native plugin has no " : "no native plugin is registered; ") +
                   EntryName(entry) + (registered ? "; the call does nothing" : " does nothing"));
    }
}

bool PluginRegistered() {
    std::lock_guard lock(gPluginMutex);
    return gRegistered;
}

void AttachMessageQueue(platform::HostMessageQueue* queue) {
    std::vector<platform::HostMessage> early;
    {
        std::lock_guard lock(gMessageMutex);
        gQueue = queue;
        // Attaching null stops delivery but leaves the waiting messages in gEarly for the next
        // queue.
        if (!queue) return;
        // The swap empties gEarly, so attaching again does not deliver the same messages twice.
        early.swap(gEarly);
        // Enqueued under the lock, so a message sent meanwhile cannot overtake the ones that waited.
        for (platform::HostMessage& m : early)
            queue->Enqueue(std::move(m.objectName), std::move(m.methodName), std::move(m.payload));
    }
}

void DetachMessageQueue(platform::HostMessageQueue* queue) {
    std::lock_guard lock(gMessageMutex);
    // If another queue was attached in the meantime, a late detach of the old one must not cut it
    // off.
    if (gQueue == queue) gQueue = nullptr;
}

void ResetPluginStatics() {
    {
        // This lock is released before the message mutex is taken, so the two are not held
        // together here and no lock order has to be kept.
        std::lock_guard lock(gPluginMutex);
        gPlugin = TolvIosPlugin{};
        gRegistered = false;
        gReported.fill(false);
    }
    std::lock_guard lock(gMessageMutex);
    gQueue = nullptr;
    gEarly.clear();
}

}  // namespace game::ios

extern "C" void TolvIosRegisterPlugin(const TolvIosPlugin* plugin) {
    using namespace game::ios;
    std::lock_guard lock(gPluginMutex);
    // Null stores an empty table, so no function pointer of the removed plugin stays in it.
    gPlugin = plugin ? *plugin : TolvIosPlugin{};
    gRegistered = plugin != nullptr;
    gReported.fill(false);  // a new plugin may lack other entries: say so again
}

extern "C" void TolvIosSendMessage(const char* objectName, const char* methodName, const char* message) {
    using namespace game::ios;
    using platform::Log;
    if (!objectName || !methodName) {
        Log::Error("IosPlugin: a message without an object or method name is dropped");
        return;
    }
    try {
        // Copies the caller's texts before the lock is taken, so other senders do not wait for
        // these copies; a failed allocation lands in the catch below.
        std::string object = objectName, method = methodName, payload = message ? message : "";
        {
            std::lock_guard lock(gMessageMutex);
            if (gQueue) {
                gQueue->Enqueue(std::move(object), std::move(method), std::move(payload));
                return;
            }
            if (gEarly.size() < kTolvIosMaxEarlyMessages) {
                gEarly.push_back({std::move(object), std::move(method), std::move(payload)});
                return;
            }
        }
        // With 256 messages waiting, the newest one is dropped and the older ones stay. Both names
        // are still intact here, because they are moved from only on the two branches that return.
        // The lock is already released when the line is written.
        Log::Error("IosPlugin: no engine is listening and " + std::to_string(kTolvIosMaxEarlyMessages) +
                   " messages already wait; a message for " + object + "." + method + " is dropped");
    } catch (...) {
        // Nothing may unwind into the plugin's C or Objective-C code.
        Log::Error("IosPlugin: a message could not be queued (out of memory) and is dropped");
    }
}

#pragma once
// The host activity reached over JNI: the AndroidHost of a phone build.
//
// The virtual machine. JNI_OnLoad (JniHostNatives.cpp, exported) records it when the game's native library
// is loaded by System.loadLibrary and returns JNI_VERSION_1_6; an embedder that creates or owns the VM
// hands it over with SetJavaVM instead.
//
// The activity. It is read from a static field of a Java class (ActivityLocation: class, field name and
// the field's type signature; our defaults below, which an embedder may change before the first JniHost
// is made). The host keeps a global reference to the activity and releases the class reference at once.
// When the field is still null (the activity not created yet) each call tries again, so a late activity is
// still reached; until then every call logs an error and does nothing.
//
// Every call: the calling thread is attached to the VM when it is not (and detached again when it ends);
// method ids are looked up once per host and cached, a missing one (no such name or another signature)
// too; a Java exception thrown by the host is logged at error level with its description and cleared;
// local references are released. A failed call never reaches the caller: a request is lost, a flag reads
// false, the channel number 0.
//
// The reply path. The host answers through one static native method that the game's library registers
// (RegisterNatives) on a bridge class:
//
//     package com.squadrun.game;
//     public final class HostBridge {
//         public static native void sendMessage(String objectName, String methodName, String message);
//     }
//
// JNI_OnLoad registers it on that class when the class can be found; an embedder with a bridge class of
// its own calls RegisterReplyMethod. Each call, from any Java thread, queues the message on the engine's
// host message queue (AttachReplyQueue, done by the runner), so that, for instance, "TolvReceive"
// recieveMessageFromAndroid runs on the main thread between frames. Messages that arrive while no queue is
// attached (before the engine exists) wait, up to kMaxEarlyReplies, and go to the first queue attached.
//
// Strings cross as UTF-16 (GetStringRegion, NewString), so characters outside the basic plane arrive
// byte for byte as UTF-8 both ways; a malformed UTF-8 byte or a lone surrogate becomes U+FFFD.
#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/android/AndroidHost.h"

namespace platform {
class HostMessageQueue;
}

namespace game {

struct JniActivityLocation {
    std::string holderClass = "com/squadrun/game/GameActivity";  // JNI form: slashes, no "L...;"
    std::string field = "current";
    std::string signature = "Landroid/app/Activity;";
};

class JniHost final : public AndroidHost {
public:
    static constexpr const char* kDefaultBridgeClass = "com/squadrun/game/HostBridge";
    static constexpr size_t kMaxEarlyReplies = 1024;

    // The VM every host and the reply path use (any thread; null forgets it).
    static void SetJavaVM(JavaVM* vm);
    static JavaVM* GetJavaVM();
    // Where new hosts look for the activity.
    static void SetActivityLocation(JniActivityLocation location);
    static JniActivityLocation ActivityLocation();

    // Registers the reply method on the named bridge class (JNI form); false, with an error line, when the
    // class or the method declaration is missing. The class's loader is kept, so that app classes can be
    // found from threads that the VM would otherwise search with the system loader only.
    static bool RegisterReplyMethod(JNIEnv* env, const char* bridgeClass);
    // The queue that host replies go to (main thread, before the first frame; null detaches, e.g. before
    // the engine is destroyed). A reply being queued at that moment finishes first.
    static void AttachReplyQueue(platform::HostMessageQueue* queue);
    // Replies waiting for a queue; dropping them is for tests that stand for a fresh process.
    static size_t EarlyReplies();
    static void DropEarlyReplies();

    JniHost() : JniHost(ActivityLocation()) {}
    explicit JniHost(JniActivityLocation where);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Whether the activity has been found (it is looked for again on the next call while it is not).
    bool HasActivity() const;

    void ReciveMessageFromZandor(int32_t type, const std::string& msg) override;
    bool CallBool(const char* method) override;
    int32_t CallInt(const char* method) override;

private:
    // The activity and the method, or null with one error line saying why `what` failed.
    jobject Activity(JNIEnv* env, const std::string& what);
    jmethodID Method(JNIEnv* env, jobject activity, const char* name, const char* signature,
                     const std::string& what);

    const JniActivityLocation where_;
    mutable std::mutex mutex_;
    jobject activity_ = nullptr;  // global reference
    std::unordered_map<std::string, jmethodID> methods_;  // "name signature" -> id, null when missing
};

// Attaches an engine's host queue to the reply path for its lifetime.
class JniReplyTarget {
public:
    explicit JniReplyTarget(platform::HostMessageQueue& queue) { JniHost::AttachReplyQueue(&queue); }
    ~JniReplyTarget() { JniHost::AttachReplyQueue(nullptr); }
    JniReplyTarget(const JniReplyTarget&) = delete;
    JniReplyTarget& operator=(const JniReplyTarget&) = delete;
};

namespace jni {

// The calling thread's environment, attaching the thread when it is not attached; null (with an error
// line naming `what`) when there is no VM or the thread cannot be attached.
JNIEnv* CurrentEnv(const char* what);
// A pending Java exception as its description ("java.lang.RuntimeException: ..."), cleared; empty when
// none was pending.
std::string TakeException(JNIEnv* env);
// UTF-8 <-> UTF-16, U+FFFD for what does not convert.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// A Java string's text as UTF-8; nothing for a null reference or when the VM fails (exception cleared).
std::optional<std::string> FromJava(JNIEnv* env, jstring s);
// A new local Java string; null, with the exception cleared, when the VM cannot make one.
jstring ToJava(JNIEnv* env, std::string_view utf8);
// A class by its JNI name, through FindClass and then the kept app class loader; a local reference or
// null (exception cleared).
jclass FindAppClass(JNIEnv* env, const char* name);
// Keeps the loader of an app class (the bridge class) for FindAppClass.
void KeepClassLoaderOf(JNIEnv* env, jclass appClass);

}  // namespace jni

}  // namespace game

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

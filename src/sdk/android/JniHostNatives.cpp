// The native side of the host bridge: JNI_OnLoad and the reply method that the host calls from its own
// threads (see JniHost.h).
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HostMessageQueue.h"
#include "platform/log/Log.h"
#include "sdk/android/JniHost.h"

namespace game {

namespace {

using platform::Log;

// The queue is the engine's: the mutex keeps it from being detached (and destroyed) while a Java thread
// is still appending to it.
std::mutex gReplyMutex;
platform::HostMessageQueue* gReplyQueue = nullptr;
std::vector<platform::HostMessage> gEarly;  // replies that came before any queue

void Queue(std::string objectName, std::string methodName, std::string payload) {
    {
        std::lock_guard lock(gReplyMutex);
        if (gReplyQueue) {
            gReplyQueue->Enqueue(std::move(objectName), std::move(methodName), std::move(payload));
            return;
        }
        if (gEarly.size() < JniHost::kMaxEarlyReplies) {
            gEarly.push_back({std::move(objectName), std::move(methodName), std::move(payload)});
            return;
        }
    }
    Log::Error("HostBridge: no engine is listening and " + std::to_string(JniHost::kMaxEarlyReplies) +
               " messages already wait; a message for " + objectName + "." + methodName + " is dropped");
}

// HostBridge.sendMessage(String objectName, String methodName, String message), on any Java thread.
void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring message) {
    try {
        std::optional<std::string> object = jni::FromJava(env, objectName);
        std::optional<std::string> method = jni::FromJava(env, methodName);
        if (!object || !method) {
            Log::Error("HostBridge: a message without an object or method name is dropped");
            return;
        }
        Queue(std::move(*object), std::move(*method), jni::FromJava(env, message).value_or(std::string()));
    } catch (...) {
        // Nothing may unwind into the VM.
        Log::Error("HostBridge: a message could not be queued (out of memory) and is dropped");
    }
}

}  // namespace

bool JniHost::RegisterReplyMethod(JNIEnv* env, const char* bridgeClass) {
    jclass cls = jni::FindAppClass(env, bridgeClass);
    if (!cls) {
        Log::Error(std::string("HostBridge: no class ") + bridgeClass + "; host replies cannot arrive");
        return false;
    }
    JNINativeMethod method{const_cast<char*>("sendMessage"),
                           const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&SendMessage)};
    const bool registered = env->RegisterNatives(cls, &method, 1) == JNI_OK;
    const std::string thrown = jni::TakeException(env);
    if (registered) jni::KeepClassLoaderOf(env, cls);
    env->DeleteLocalRef(cls);
    if (!registered) {
        Log::Error(std::string("HostBridge: ") + bridgeClass +
                   " declares no native sendMessage(String, String, String)" + (thrown.empty() ? "" : ": " + thrown));
    }
    return registered;
}

void JniHost::AttachReplyQueue(platform::HostMessageQueue* queue) {
    std::lock_guard lock(gReplyMutex);
    gReplyQueue = queue;
    if (!queue) return;
    for (platform::HostMessage& m : gEarly)
        queue->Enqueue(std::move(m.objectName), std::move(m.methodName), std::move(m.payload));
    gEarly.clear();
}

size_t JniHost::EarlyReplies() {
    std::lock_guard lock(gReplyMutex);
    return gEarly.size();
}

void JniHost::DropEarlyReplies() {
    std::lock_guard lock(gReplyMutex);
    gEarly.clear();
}

}  // namespace game

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) return JNI_ERR;
    game::JniHost::SetJavaVM(vm);
    // The app's own bridge class, when it has one of the default name; an embedder with another class
    // registers the reply method on it itself.
    if (jclass bridge = env->FindClass(game::JniHost::kDefaultBridgeClass)) {
        env->DeleteLocalRef(bridge);
        game::JniHost::RegisterReplyMethod(env, game::JniHost::kDefaultBridgeClass);
    } else {
        env->ExceptionClear();
        platform::Log::Info(std::string("HostBridge: no class ") + game::JniHost::kDefaultBridgeClass +
                            "; the embedder registers the reply method");
    }
    return JNI_VERSION_1_6;
}

/*
 * Carries calls from native code into a Java activity and turns Java strings, exceptions and
 * missing pieces into plain C++ results. A request or query first gets an environment for its
 * thread, clears an exception left by other code, then resolves the activity and the method id,
 * makes the call and takes whatever it threw. The VM, the activity location and the app class
 * loader are process-wide, while each host has its own activity reference and method cache under
 * its own mutex. The VM must be set before a call can get through, but a host made earlier
 * recovers, because the activity is looked up again while it is null.
 */
#include "sdk/android/JniHost.h"

#include <atomic>
#include <climits>
#include <utility>

#include "platform/log/Log.h"
#include "platform/text/Utf8.h"

namespace game {

namespace {

using platform::Log;

// The release store in SetJavaVM pairs with the acquire loads, so a thread that sees the pointer
// also sees what was written before it was published.
std::atomic<JavaVM*> gVm{nullptr};

std::mutex gLocationMutex;
JniActivityLocation gLocation;

// The loader of the app's classes (the bridge class's), for threads whose FindClass sees only the
// system classes.
std::mutex gLoaderMutex;
// Read and replaced only under gLoaderMutex. A reader takes its own local reference before
// unlocking, because KeepClassLoaderOf may delete this one right afterwards.
jobject gLoader = nullptr;  // global reference

// A thread that we attached is detached again when it ends: a VM must not outlive an attached thread
// that is gone, and an attached thread that exits unannounced aborts some VMs.
struct ThreadAttachment {
    // Set only by CurrentEnv after it has attached the thread itself. It stays null on threads
    // that Java or other code attached, and those must not be detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// The Android JNI header declares the first parameter as JNIEnv**, the desktop JDK header as
// void**, hence the two forms.
jint AttachThread(JavaVM* vm, JNIEnv** env, JavaVMAttachArgs* args) {
#ifdef __ANDROID__
    return vm->AttachCurrentThread(env, args);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
#endif
}

// Expects a real code point: surrogates are not filtered here, so Utf16ToUtf8 replaces lone ones
// first. Example: U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads the activity from the holder class's static field: a new global reference, or null with the
// reason in `why`. The class reference is released before returning.
jobject LookupActivity(JNIEnv* env, const JniActivityLocation& where, std::string& why) {
    jclass holder = jni::FindAppClass(env, where.holderClass.c_str());
    if (!holder) {
        why = "no class " + where.holderClass;
        return nullptr;
    }
    jfieldID field = env->GetStaticFieldID(holder, where.field.c_str(), where.signature.c_str());
    if (!field) {
        // The failed lookup leaves a Java error pending, and the caller goes on to make further
        // JNI calls.
        env->ExceptionClear();
        env->DeleteLocalRef(holder);
        why = "no static field " + where.holderClass + "." + where.field + " of type " + where.signature;
        return nullptr;
    }
    jobject local = env->GetStaticObjectField(holder, field);
    env->DeleteLocalRef(holder);
    const std::string thrown = jni::TakeException(env);  // the holder's static initialiser may throw
    if (!thrown.empty()) {
        if (local) env->DeleteLocalRef(local);
        why = "reading " + where.holderClass + "." + where.field + " threw " + thrown;
        return nullptr;
    }
    if (!local) {
        why = where.holderClass + "." + where.field + " is null";
        return nullptr;
    }
    // A local reference is valid only on this thread and for a limited time. The host keeps the
    // activity across calls and threads, which takes a global one.
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    if (!global) why = "no global reference could be made";
    return global;
}

// A Java exception left pending by someone else would make every JNI call of ours undefined.
void ClearForeignException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return;
    // The exception is cleared by TakeException while the log text is being built, so this line
    // does more than log: without it the exception would stay pending.
    Log::Error("JniHost: a Java exception was pending before " + what + ": " + jni::TakeException(env));
}

}  // namespace

// ---- the VM and the environment ----

void JniHost::SetJavaVM(JavaVM* vm) { gVm.store(vm, std::memory_order_release); }
JavaVM* JniHost::GetJavaVM() { return gVm.load(std::memory_order_acquire); }

void JniHost::SetActivityLocation(JniActivityLocation location) {
    std::lock_guard lock(gLocationMutex);
    gLocation = std::move(location);
}

JniActivityLocation JniHost::ActivityLocation() {
    std::lock_guard lock(gLocationMutex);
    return gLocation;
}

namespace jni {

JNIEnv* CurrentEnv(const char* what) {
    JavaVM* vm = gVm.load(std::memory_order_acquire);
    if (!vm) {
        Log::Error(std::string("JniHost: no Java VM; ") + what + " failed");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    // Asking first keeps threads that already belong to the VM out of the attach path, and so out
    // of the detach at thread exit.
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state == JNI_EDETACHED) {
        JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("squadrun-native"), nullptr};
        if (AttachThread(vm, &env, &args) == JNI_OK && env) {
            // Recorded only after a successful attach. From here on the thread's exit detaches it,
            // and later calls on this thread return early with JNI_OK.
            tAttachment.vm = vm;
            return env;
        }
    }
    Log::Error(std::string("JniHost: this thread cannot be attached to the Java VM; ") + what + " failed");
    return nullptr;
}

std::string TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the lookups below, since FindClass and CallObjectMethod may not run while
    // an exception is pending. The local reference keeps the throwable usable.
    env->ExceptionClear();
    std::string text = "a Java exception";
    if (!thrown) return text;
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString is Java code and may throw as well. That second exception is dropped and the
        // generic text stays, as it does when toString returns null.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (std::optional<std::string> s = FromJava(env, described)) {
            text = std::move(*s);
        }
        if (described) env->DeleteLocalRef(described);
    } else {
        // Reached when the class or the method lookup failed, which leaves an error of its own
        // pending.
        env->ExceptionClear();
    }
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    // The loop has no increment: Utf8Next takes the index and has to move it forward.
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = platform::Utf8Next(utf8, i);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Splits the 20 bits above 0x10000 into two halves of ten. U+1F600 gives v = 0xF600,
            // so the units are D83D (0xD800 + 0x3D) and DE00 (0xDC00 + 0x200).
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Three bytes per unit is the upper bound: a single unit needs at most three, and a surrogate
    // pair needs four for its two units.
    out.reserve(utf16.size() * 3);
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t c = utf16[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as a lone one. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // Skips the low half just consumed, which would otherwise be taken for a lone
            // surrogate on the next round.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);  // a lone surrogate
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// Copies UTF-16 units because JNI's own UTF functions use modified UTF-8, which encodes U+0000 and
// characters beyond the basic plane differently. An empty Java string gives an empty string, not
// nullopt.
std::optional<std::string> FromJava(JNIEnv* env, jstring s) {
    if (!s) return std::nullopt;
    const jsize length = env->GetStringLength(s);
    std::u16string units(static_cast<size_t>(length > 0 ? length : 0), u'\0');
    if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::nullopt;
    }
    return Utf16ToUtf8(units);
}

jstring ToJava(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    // jsize is a signed 32-bit count, so a longer text would not survive the cast below.
    if (units.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

jclass FindAppClass(JNIEnv* env, const char* name) {
    if (jclass found = env->FindClass(name)) return found;
    env->ExceptionClear();
    jobject loader = nullptr;
    {
        std::lock_guard lock(gLoaderMutex);
        // The local reference keeps the loader alive once the lock is released, even if
        // KeepClassLoaderOf swaps it out meanwhile.
        if (gLoader) loader = env->NewLocalRef(gLoader);
    }
    if (!loader) return nullptr;
    jclass result = nullptr;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    // loadClass wants the dotted name where FindClass wants slashes: com/squadrun/game/HostBridge
    // becomes com.squadrun.game.HostBridge.
    std::string dotted = name;
    for (char& c : dotted)
        if (c == '/') c = '.';
    jstring javaName = loadClass ? ToJava(env, dotted) : nullptr;
    if (javaName) {
        result = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, javaName));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            if (result) env->DeleteLocalRef(result);
            result = nullptr;
        }
        env->DeleteLocalRef(javaName);
    }
    // One clear for the failed class or method lookups above. It does not touch a result that was
    // found.
    env->ExceptionClear();
    if (loaderClass) env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(loader);
    return result;
}

void KeepClassLoaderOf(JNIEnv* env, jclass appClass) {
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jobject loader = getLoader ? env->CallObjectMethod(appClass, getLoader) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (loader) env->DeleteLocalRef(loader);
        loader = nullptr;
    }
    if (classClass) env->DeleteLocalRef(classClass);
    if (!loader) return;  // a class of the boot loader: FindClass finds those anywhere
    jobject global = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
    jobject old = nullptr;
    {
        std::lock_guard lock(gLoaderMutex);
        // Only the swap happens under the lock. The old reference can be deleted after it, because
        // FindAppClass never uses gLoader outside the lock.
        old = std::exchange(gLoader, global);
    }
    if (old) env->DeleteGlobalRef(old);
}

}  // namespace jni

// ---- the host ----

JniHost::JniHost(JniActivityLocation where) : where_(std::move(where)) {
    JNIEnv* env = jni::CurrentEnv("finding the host activity");
    // Without a VM the host is still constructed, and its calls look for the activity later.
    if (!env) return;
    ClearForeignException(env, "finding the host activity");
    std::string why;
    std::lock_guard lock(mutex_);
    activity_ = LookupActivity(env, where_, why);
    if (!activity_) Log::Error("JniHost: the host activity is not available yet (" + why + ")");
}

JniHost::~JniHost() {
    // Testing the VM first avoids CurrentEnv's error line when the VM has been forgotten.
    // Otherwise the destroying thread may be attached just to release the reference.
    if (!activity_ || !GetJavaVM()) return;
    if (JNIEnv* env = jni::CurrentEnv("releasing the host activity")) env->DeleteGlobalRef(activity_);
}

bool JniHost::HasActivity() const {
    std::lock_guard lock(mutex_);
    return activity_ != nullptr;
}

// Returns the host's own global reference, which callers must not delete. The lock is held through
// the lookup so that two threads cannot each make a global reference and lose one of them.
jobject JniHost::Activity(JNIEnv* env, const std::string& what) {
    std::lock_guard lock(mutex_);
    if (activity_) return activity_;
    std::string why;
    activity_ = LookupActivity(env, where_, why);
    if (!activity_) Log::Error("JniHost: no host activity (" + why + "); " + what + " failed");
    return activity_;
}

jmethodID JniHost::Method(JNIEnv* env, jobject activity, const char* name, const char* signature,
                          const std::string& what) {
    // The signature is part of the key, so overloads stay apart, for example "requestChannelValue
    // ()I".
    std::string key = name;
    key += ' ';
    key += signature;
    jmethodID id = nullptr;
    // Kept apart from id because a null id is a valid cached answer: the method is known to be
    // missing, and later calls log that without searching again.
    bool cached = false;
    {
        std::lock_guard lock(mutex_);
        if (auto it = methods_.find(key); it != methods_.end()) {
            id = it->second;
            cached = true;
        }
    }
    if (!cached) {
        // The activity holds its class, so an id found once stays valid for this host.
        jclass cls = env->GetObjectClass(activity);
        id = cls ? env->GetMethodID(cls, name, signature) : nullptr;
        env->ExceptionClear();  // NoSuchMethodError
        if (cls) env->DeleteLocalRef(cls);
        std::lock_guard lock(mutex_);
        // The lookup ran unlocked, so another thread may have stored the same key already. emplace
        // then keeps the first entry, and both threads hold the same id.
        methods_.emplace(std::move(key), id);
    }
    if (!id) Log::Error(std::string("JniHost: the host activity has no method ") + name + signature + "; " + what + " failed");
    return id;
}

void JniHost::ReciveMessageFromZandor(int32_t type, const std::string& msg) {
    const std::string what = "request " + std::to_string(type);
    JNIEnv* env = jni::CurrentEnv(what.c_str());
    if (!env) return;
    // Has to precede Activity and Method, which already make JNI calls.
    ClearForeignException(env, what);
    jobject activity = Activity(env, what);
    if (!activity) return;
    jmethodID method = Method(env, activity, "ReciveMessageFromZandor", "(ILjava/lang/String;)V", what);
    if (!method) return;
    jstring payload = jni::ToJava(env, msg);
    if (!payload) {
        Log::Error("JniHost: the payload of " + what + " could not be made a Java string; the request is lost");
        return;
    }
    // Runs the Java method on this thread and returns when it does. The host's mutex is not held
    // here, so the Java side may call into this host again.
    env->CallVoidMethod(activity, method, static_cast<jint>(type), payload);
    const std::string thrown = jni::TakeException(env);
    // Freed by hand because a natively attached thread has no return to Java that would release
    // it, and such references would pile up with every request.
    env->DeleteLocalRef(payload);
    if (!thrown.empty()) Log::Error("JniHost: ReciveMessageFromZandor(" + std::to_string(type) + ") threw " + thrown);
}

bool JniHost::CallBool(const char* method) {
    const std::string what = std::string(method) + "()";
    JNIEnv* env = jni::CurrentEnv(what.c_str());
    if (!env) return false;
    ClearForeignException(env, what);
    jobject activity = Activity(env, what);
    if (!activity) return false;
    jmethodID id = Method(env, activity, method, "()Z", what);
    if (!id) return false;
    const jboolean result = env->CallBooleanMethod(activity, id);
    // Checked before the result is used, since the value returned by a call that threw means
    // nothing.
    const std::string thrown = jni::TakeException(env);
    if (!thrown.empty()) {
        Log::Error("JniHost: " + what + " threw " + thrown + "; read as false");
        return false;
    }
    return result != JNI_FALSE;
}

// A failed call and a real 0 look the same to the caller; only the error line tells them apart.
int32_t JniHost::CallInt(const char* method) {
    const std::string what = std::string(method) + "()";
    JNIEnv* env = jni::CurrentEnv(what.c_str());
    if (!env) return 0;
    ClearForeignException(env, what);
    jobject activity = Activity(env, what);
    if (!activity) return 0;
    jmethodID id = Method(env, activity, method, "()I", what);
    if (!id) return 0;
    const jint result = env->CallIntMethod(activity, id);
    const std::string thrown = jni::TakeException(env);
    if (!thrown.empty()) {
        Log::Error("JniHost: " + what + " threw " + thrown + "; read as 0");
        return 0;
    }
    return static_cast<int32_t>(result);
}

}  // namespace game

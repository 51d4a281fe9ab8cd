/*
 * Starts one Java VM for the process on first use and wraps the JNI calls that drive the Java test
 * classes. A typical helper takes the thread's environment from Env, resolves its class through a
 * cache and its method by name, makes the call, and ends in CheckJava, which turns a Java
 * exception into a message for the installed reporter. Text printed by the VM takes a separate
 * path through VmPrintf, where lines about JNI misuse wait until TakeJniWarnings collects them.
 * The VM pointer, the class cache and those lines are shared by the whole process under one mutex.
 */
#include "jvm/JvmSupport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

namespace game::jvmtest {

namespace {

// Guards gVm, gWarnings, gPartialLine and gClasses, but not gReport, which the JVM tests' main
// sets before it starts the VM. It is not recursive, and Env locks it through Vm, so Env must not
// be called while it is held.
std::mutex gMutex;
JavaVM* gVm = nullptr;
std::vector<std::string> gWarnings;
// Output that has not reached its newline yet. The VM may print one line in several calls, and
// searching each piece alone would miss a phrase split between two of them.
std::string gPartialLine;
// Holds global references, because a local one from FindClass belongs to one thread and ends with
// its native frame.
std::map<std::string, jclass> gClasses;
void (*gReport)(const std::string&) = nullptr;

// Everything the VM prints comes through here: passed on to stderr, and lines about JNI misuse kept.
jint JNICALL VmPrintf(FILE* stream, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (n > 0) {
        // vsnprintf returns the length the whole text needs, not what fitted: a 5000-character
        // message gives n = 5000 while buf holds 4095 characters and the terminator. The min keeps
        // this write and the append below inside buf.
        std::fwrite(buf, 1, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1), stream ? stream : stderr);
        std::lock_guard lock(gMutex);
        gPartialLine.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
        size_t end;
        // One call may bring several lines or none that is complete: for "a\nb" the loop takes "a"
        // and leaves "b" to be continued by the next call.
        while ((end = gPartialLine.find('\n')) != std::string::npos) {
            std::string line = gPartialLine.substr(0, end);
            gPartialLine.erase(0, end + 1);
            if (line.find("WARNING in native method") != std::string::npos ||
                line.find("FATAL ERROR in native method") != std::string::npos ||
                line.find("JNI local refs") != std::string::npos)
                gWarnings.push_back(std::move(line));
        }
    }
    return n;
}

// With no reporter set the message only goes to stderr, and no test fails.
void Fail(const std::string& what) {
    if (gReport) gReport(what);
    else std::fprintf(stderr, "jvm test support: %s\n", what.c_str());
}

// A failed lookup leaves a Java exception pending, so it is reported under the method's name and
// cleared here.
jmethodID StaticMethod(JNIEnv* env, const char* cls, const char* name, const char* sig) {
    jmethodID id = env->GetStaticMethodID(Class(cls), name, sig);
    if (!id) CheckJava(env, name);
    return id;
}

// The lookup uses the object's own class, so methods that a subclass adds are found too. The id
// stays valid after the local class reference is deleted, as long as the class stays loaded.
jmethodID InstanceMethod(JNIEnv* env, jobject object, const char* name, const char* sig) {
    jclass cls = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(cls, name, sig);
    env->DeleteLocalRef(cls);
    if (!id) CheckJava(env, name);
    return id;
}

constexpr const char* kReplies = "com/squadrun/test/Replies";
constexpr const char* kHolder = "com/squadrun/test/ActivityHolder";

}  // namespace

// This is the field that MakeCurrent and ClearCurrent write, so a bridge built with this location
// finds the host a test last made current.
JniActivityLocation TestLocation() { return {kHolder, "current", "Ljava/lang/Object;"}; }

JavaVM* Vm(bool checkJni) {
    // Held from the check until gVm is set, so that two threads making the first call cannot both
    // create a VM.
    std::unique_lock lock(gMutex);
    if (gVm) return gVm;
    std::string classPath = std::string("-Djava.class.path=") + JVM_TEST_CLASSES;
    std::vector<JavaVMOption> options;
    // The option keeps a bare pointer into classPath, so that string must stay alive and unchanged
    // until JNI_CreateJavaVM returns.
    options.push_back({classPath.data(), nullptr});
    if (checkJni) options.push_back({const_cast<char*>("-Xcheck:jni"), nullptr});
    // Signals stay the test runner's (a CTest timeout still ends the process); a small heap and a quick
    // start, since CTest starts one process per test.
    options.push_back({const_cast<char*>("-Xrs"), nullptr});
    options.push_back({const_cast<char*>("-Xmx64m"), nullptr});
    options.push_back({const_cast<char*>("-XX:+UseSerialGC"), nullptr});
    options.push_back({const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr});
    // "vfprintf" is the standard JNI option for a print hook: its value is a function pointer,
    // passed as the option's extra data.
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&VmPrintf)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes creation fail instead of being skipped, so a misspelt
    // switch ends in the abort below.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "jvm test support: the Java VM did not start (class path %s)\n", JVM_TEST_CLASSES);
        std::abort();
    }
    gVm = vm;
    // JNI_OnLoad calls into the VM, and anything printed meanwhile goes to VmPrintf, which needs
    // this mutex.
    lock.unlock();
    // As System.loadLibrary does on a phone.
    if (JNI_OnLoad(vm, nullptr) != JNI_VERSION_1_6) {
        std::fprintf(stderr, "jvm test support: JNI_OnLoad refused the VM\n");
        std::abort();
    }
    return vm;
}

// Any helper may be the first to need the VM, and a first call from here starts it with JNI
// checking. A program that wants it off has to call Vm(false) earlier.
JNIEnv* Env() {
    Vm();
    return jni::CurrentEnv("a test's JNI call");
}

std::vector<std::string> TakeJniWarnings() {
    std::lock_guard lock(gMutex);
    // The exchange empties the list as it hands it over. An unfinished line in gPartialLine stays
    // behind and counts for whoever asks after its newline arrives.
    return std::exchange(gWarnings, {});
}

jclass Class(const char* name) {
    JNIEnv* env = Env();
    {
        std::lock_guard lock(gMutex);
        if (auto it = gClasses.find(name); it != gClasses.end()) return it->second;
    }
    // Runs without the lock, since loading a class can make the VM print, and VmPrintf takes the
    // same mutex.
    jclass local = env->FindClass(name);
    if (!local) {
        // The lookup's exception is reported and cleared first; then the process stops, because
        // callers use the returned class without testing it.
        CheckJava(env, name);
        Fail(std::string("no test class ") + name);
        std::abort();
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::lock_guard lock(gMutex);
    gClasses.emplace(name, global);
    return global;
}

// JNI allows few calls while an exception is pending, so helpers call this straight after a call
// into Java.
bool CheckJava(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    Fail(std::string("a Java exception in ") + what + ": " + jni::TakeException(env));
    return true;
}

void SetFailureReporter(void (*report)(const std::string&)) { gReport = report; }

// ---- JavaHost ----

JavaHost::JavaHost(const char* className) {
    JNIEnv* env = Env();
    jclass cls = Class(className);
    jmethodID ctor = env->GetMethodID(cls, "<init>", "()V");
    // Without a matching constructor the creation is skipped and local stays null. NewGlobalRef
    // then gives null as well, and the destructor has nothing to delete.
    jobject local = ctor ? env->NewObject(cls, ctor) : nullptr;
    CheckJava(env, "creating a test host");
    object_ = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
}

JavaHost::~JavaHost() {
    if (object_) Env()->DeleteGlobalRef(object_);
}

// The Java field keeps its own reference to the object, which deleting the JavaHost does not
// remove; the fixture's teardown therefore calls ClearCurrent before it drops the host.
void JavaHost::MakeCurrent() {
    JNIEnv* env = Env();
    jfieldID f = env->GetStaticFieldID(Class(kHolder), "current", "Ljava/lang/Object;");
    env->SetStaticObjectField(Class(kHolder), f, object_);
    CheckJava(env, "ActivityHolder.current");
}

void JavaHost::ClearCurrent() {
    JNIEnv* env = Env();
    jfieldID f = env->GetStaticFieldID(Class(kHolder), "current", "Ljava/lang/Object;");
    env->SetStaticObjectField(Class(kHolder), f, nullptr);
    CheckJava(env, "ActivityHolder.current");
}

void JavaHost::SetFlag(const char* method, bool value) {
    JNIEnv* env = Env();
    // NewStringUTF expects modified UTF-8, which equals plain UTF-8 for ASCII method names. Free
    // text such as the video answer goes through jni::ToJava instead.
    jstring name = env->NewStringUTF(method);
    env->CallVoidMethod(object_, InstanceMethod(env, object_, "setFlag", "(Ljava/lang/String;Z)V"), name,
                        value ? JNI_TRUE : JNI_FALSE);
    CheckJava(env, "setFlag");
    env->DeleteLocalRef(name);
}

void JavaHost::SetChannel(int value) {
    JNIEnv* env = Env();
    env->CallVoidMethod(object_, InstanceMethod(env, object_, "setChannel", "(I)V"), static_cast<jint>(value));
    CheckJava(env, "setChannel");
}

void JavaHost::SetThrowFrom(const char* method) {
    JNIEnv* env = Env();
    jstring name = env->NewStringUTF(method);
    env->CallVoidMethod(object_, InstanceMethod(env, object_, "setThrowFrom", "(Ljava/lang/String;)V"), name);
    CheckJava(env, "setThrowFrom");
    env->DeleteLocalRef(name);
}

void JavaHost::SetVideoAnswer(const std::string& code, bool onOwnThread) {
    JNIEnv* env = Env();
    jstring answer = jni::ToJava(env, code);
    env->CallVoidMethod(object_, InstanceMethod(env, object_, "setVideoAnswer", "(Ljava/lang/String;Z)V"), answer,
                        onOwnThread ? JNI_TRUE : JNI_FALSE);
    CheckJava(env, "setVideoAnswer");
    env->DeleteLocalRef(answer);
}

void JavaHost::ClearRequests() {
    JNIEnv* env = Env();
    env->CallVoidMethod(object_, InstanceMethod(env, object_, "clearRequests", "()V"));
    CheckJava(env, "clearRequests");
}

std::vector<JavaHost::Request> JavaHost::Requests() {
    JNIEnv* env = Env();
    jmethodID count = InstanceMethod(env, object_, "requestCount", "()I");
    jmethodID typeAt = InstanceMethod(env, object_, "requestType", "(I)I");
    jmethodID msgAt = InstanceMethod(env, object_, "requestMsg", "(I)Ljava/lang/String;");
    // The count is read once, so a request that arrives during the loop waits for the next call.
    // When a later call throws, the requests gathered so far are returned.
    const jint n = env->CallIntMethod(object_, count);
    if (CheckJava(env, "requestCount")) return {};
    std::vector<Request> out;
    for (jint i = 0; i < n; ++i) {
        const jint type = env->CallIntMethod(object_, typeAt, i);
        if (CheckJava(env, "requestType")) return out;
        auto msg = static_cast<jstring>(env->CallObjectMethod(object_, msgAt, i));
        if (CheckJava(env, "requestMsg")) return out;
        // Text without a value is recorded as "<null>", which keeps it apart from an empty
        // message.
        out.push_back({type, jni::FromJava(env, msg).value_or("<null>")});
        // Freed on each turn, or a long list would pile up local references, and -Xcheck:jni
        // prints warnings about those that fail the test.
        if (msg) env->DeleteLocalRef(msg);
    }
    return out;
}

std::string JavaHost::RequestUnits(int i) {
    JNIEnv* env = Env();
    auto units = static_cast<jstring>(env->CallObjectMethod(
        object_, InstanceMethod(env, object_, "requestUnits", "(I)Ljava/lang/String;"), static_cast<jint>(i)));
    CheckJava(env, "requestUnits");
    std::string out = jni::FromJava(env, units).value_or("<null>");
    if (units) env->DeleteLocalRef(units);
    return out;
}

// ---- replies ----

namespace replies {

namespace {
void CallWithString(const char* name, const std::string& text) {
    JNIEnv* env = Env();
    jstring s = jni::ToJava(env, text);
    env->CallStaticVoidMethod(Class(kReplies), StaticMethod(env, kReplies, name, "(Ljava/lang/String;)V"), s);
    CheckJava(env, name);
    env->DeleteLocalRef(s);
}
void CallWithInt(const char* name, int value) {
    JNIEnv* env = Env();
    env->CallStaticVoidMethod(Class(kReplies), StaticMethod(env, kReplies, name, "(I)V"), static_cast<jint>(value));
    CheckJava(env, name);
}
}  // namespace

// The names in these wrappers are resolved at run time, so a method renamed in the Java class
// shows up as a failing test, not as a compile error.
void Send(const std::string& json) { CallWithString("send", json); }
void SendThroughOther(const std::string& json) { CallWithString("sendThroughOther", json); }
void SendWideText(int type) { CallWithInt("sendWideText", type); }
void SendLoneSurrogate(int type) { CallWithInt("sendLoneSurrogate", type); }

void SendTo(const char* object, const char* method, const std::string& message) {
    JNIEnv* env = Env();
    // A null name is passed on as a Java null, not as an empty string, and the cleanup below skips
    // it.
    jstring o = object ? jni::ToJava(env, object) : nullptr;
    jstring m = method ? jni::ToJava(env, method) : nullptr;
    jstring s = jni::ToJava(env, message);
    env->CallStaticVoidMethod(
        Class(kReplies),
        StaticMethod(env, kReplies, "sendTo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"), o, m, s);
    CheckJava(env, "sendTo");
    for (jstring r : {o, m, s})
        if (r) env->DeleteLocalRef(r);
}

void SendMany(const std::string& json, int count) {
    JNIEnv* env = Env();
    jstring s = jni::ToJava(env, json);
    env->CallStaticVoidMethod(Class(kReplies), StaticMethod(env, kReplies, "sendMany", "(Ljava/lang/String;I)V"), s,
                              static_cast<jint>(count));
    CheckJava(env, "sendMany");
    env->DeleteLocalRef(s);
}

void SendFromThreads(int threads, int each) {
    JNIEnv* env = Env();
    env->CallStaticVoidMethod(Class(kReplies), StaticMethod(env, kReplies, "sendFromThreads", "(II)V"),
                              static_cast<jint>(threads), static_cast<jint>(each));
    // A pending exception belongs to one thread, so this sees what sendFromThreads itself throws,
    // not what one of its threads throws, unless Java passes it on.
    CheckJava(env, "sendFromThreads");
}

int LiveThreadsNamed(const char* name) {
    JNIEnv* env = Env();
    jstring s = env->NewStringUTF(name);
    const jint n = env->CallStaticIntMethod(
        Class(kReplies), StaticMethod(env, kReplies, "liveThreadsNamed", "(Ljava/lang/String;)I"), s);
    CheckJava(env, "liveThreadsNamed");
    env->DeleteLocalRef(s);
    return n;
}

}  // namespace replies

std::string Envelope(int type, const std::string& msg) {
    // The library sorts keys, so type 7 with msg 1 gives {"msg":"1","type":7}. dump throws when
    // msg is not valid UTF-8.
    return nlohmann::json{{"type", type}, {"msg", msg}}.dump();
}

}  // namespace game::jvmtest

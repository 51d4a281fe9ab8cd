#pragma once
// One real Java VM per process for the host bridge's tests and benchmarks, with the test host classes of
// tests/java on its class path, and small helpers to drive those classes from C++.
//
// The VM is created on first use and the game's library is "loaded" into it: JNI_OnLoad runs, records
// the VM and registers the reply method on com.squadrun.game.HostBridge, as System.loadLibrary would on a
// phone.
#include <jni.h>

#include <string>
#include <utility>
#include <vector>

#include "sdk/android/JniHost.h"

namespace game::jvmtest {

// The location of the test activity: ActivityHolder.current, typed Object.
JniActivityLocation TestLocation();

// Creates the VM on the first call (checkJni: -Xcheck:jni, whose warnings are collected below; the
// benchmarks run without it). Later calls return the same VM whatever they ask for. Aborts the process
// with a message when the VM cannot start.
JavaVM* Vm(bool checkJni = true);
// The calling thread's environment (attached by the bridge when it is not).
JNIEnv* Env();

// Lines the VM printed that mention JNI misuse ("WARNING in native method", "FATAL ERROR"): taken, so
// each test sees only its own.
std::vector<std::string> TakeJniWarnings();

// A class of the test host (JNI name), as a global reference kept for the process.
jclass Class(const char* name);
// Fails the process's current test (through the reporter set by SetFailureReporter) when a Java exception
// is pending, and clears it; returns whether one was.
bool CheckJava(JNIEnv* env, const char* what);
void SetFailureReporter(void (*report)(const std::string&));

// A test host activity object (RecordingActivity and its subclasses).
class JavaHost {
public:
    explicit JavaHost(const char* className);
    ~JavaHost();
    JavaHost(const JavaHost&) = delete;
    JavaHost& operator=(const JavaHost&) = delete;

    jobject object() const { return object_; }
    // Makes it ActivityHolder.current (or clears that field).
    void MakeCurrent();
    static void ClearCurrent();

    void SetFlag(const char* method, bool value);
    void SetChannel(int value);
    void SetThrowFrom(const char* method);
    void SetVideoAnswer(const std::string& code, bool onOwnThread);
    void ClearRequests();

    struct Request {
        int type;
        std::string msg;
        friend bool operator==(const Request&, const Request&) = default;
    };
    std::vector<Request> Requests();
    std::string RequestUnits(int i);

private:
    jobject object_ = nullptr;
};

// com.squadrun.test.Replies
namespace replies {
void Send(const std::string& json);
void SendTo(const char* object, const char* method, const std::string& message);  // null names allowed
void SendThroughOther(const std::string& json);
void SendWideText(int type);
void SendLoneSurrogate(int type);
void SendMany(const std::string& json, int count);
void SendFromThreads(int threads, int each);
int LiveThreadsNamed(const char* name);
}  // namespace replies

// {"type":type,"msg":msg}, msg escaped as JSON.
std::string Envelope(int type, const std::string& msg);

}  // namespace game::jvmtest

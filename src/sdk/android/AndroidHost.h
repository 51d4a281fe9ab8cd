#pragma once
// What the Android implementation of the channel interface needs from the host activity: the one
// request method and the direct queries. On a phone this is the activity reached over JNI (JniHost); the
// desktop game has an in-process host that speaks the same protocol (LocalHost), and tests use their own.
//
// Replies do not come back through this interface: the host delivers each one, as the JSON envelope
// {"type": code, "msg": text}, to the method "recieveMessageFromAndroid" of the object "TolvReceive"
// through the engine's host message queue, from whatever thread it likes.
#include <cstdint>
#include <string>

namespace game {

class AndroidHost {
public:
    virtual ~AndroidHost() = default;

    // ReciveMessageFromZandor(int type, String msg): every request.
    virtual void ReciveMessageFromZandor(int32_t type, const std::string& msg) = 0;
    // A parameterless boolean method of the activity (getIntersFlag, getVideoFlag, getBigNativeFlag,
    // isSupportExit, getHiddenVideoFlag). A call that fails logs an error and reads false.
    virtual bool CallBool(const char* method) = 0;
    // A parameterless int method (requestChannelValue). A call that fails logs an error and reads 0.
    virtual int32_t CallInt(const char* method) = 0;
};

}  // namespace game

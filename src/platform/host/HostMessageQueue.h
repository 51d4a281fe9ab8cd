#pragma once
// Messages from the phone host to scene objects: "call method M of the object named O with this string".
//
// The host (an SDK callback, an advert finishing, a purchase) runs on threads of its own, while the game
// only runs on the main thread. So the host side enqueues from any thread, and the main loop delivers
// everything queued so far between frames, in the order it was enqueued. Enqueue only holds the lock
// long enough to append; delivery happens outside the lock, so a handler may enqueue again (the new
// message waits for the next frame).
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct HostMessage {
    std::string objectName;
    std::string methodName;
    std::string payload;
};

class HostMessageQueue {
public:
    // Any thread.
    void Enqueue(std::string objectName, std::string methodName, std::string payload);
    size_t Pending() const;

    // Main thread: takes every message queued so far, oldest first.
    std::vector<HostMessage> Drain();

    // Main thread: drains and hands each message to dispatch in order. Dispatch returns false when no
    // object of that name has that method; such a message is logged as an error and dropped. Returns the
    // number of messages delivered.
    size_t Deliver(const std::function<bool(const HostMessage&)>& dispatch);

private:
    mutable std::mutex mutex;
    std::vector<HostMessage> queue;
};

}  // namespace platform

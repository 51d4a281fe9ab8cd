/*
 * Hands messages from any thread to the main loop: senders append under a lock, and delivery takes
 * the whole batch before running handlers.
 */
#include "platform/host/HostMessageQueue.h"

#include <utility>

#include "platform/log/Log.h"

namespace platform {

void HostMessageQueue::Enqueue(std::string objectName, std::string methodName, std::string payload) {
    HostMessage message{std::move(objectName), std::move(methodName), std::move(payload)};
    std::lock_guard lock(mutex);
    queue.push_back(std::move(message));
}

size_t HostMessageQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

std::vector<HostMessage> HostMessageQueue::Drain() {
    std::vector<HostMessage> taken;
    std::lock_guard lock(mutex);
    // Swapping with an empty vector empties the queue without copying a message, however long the
    // batch.
    taken.swap(queue);
    return taken;
}

size_t HostMessageQueue::Deliver(const std::function<bool(const HostMessage&)>& dispatch) {
    size_t delivered = 0;
    // The loop keeps the returned vector alive, and the lock was released when Drain returned.
    for (const HostMessage& message : Drain()) {
        if (dispatch(message)) {
            ++delivered;
        } else {
            Log::Error("host message for unknown receiver " + message.objectName + "." + message.methodName +
                       " dropped");
        }
    }
    return delivered;
}

}  // namespace platform

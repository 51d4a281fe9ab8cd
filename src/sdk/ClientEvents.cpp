/*
 * Keeps two registries: retained global objects that are released together, and listeners grouped
 * by event type. Both store raw pointers and delete nothing, so a listener must unregister before
 * it is destroyed.
 */
#include "sdk/ClientEvents.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace game {

namespace {
std::vector<IGlobalObject*>& Retained() {
    // A function-local static is built on first use, so Retain works even during static
    // initialisation.
    static std::vector<IGlobalObject*> list;
    return list;
}
}  // namespace

const char* ClientEventTypeName(ClientEventType type) {
    switch (type) {
        case ClientEventType::ReturnGame: return "ReturnGame";
        case ClientEventType::ShowBanner: return "ShowBanner";
        case ClientEventType::HideBanner: return "HideBanner";
        case ClientEventType::ShowInter: return "ShowInter";
        case ClientEventType::ShowVideo: return "ShowVideo";
        case ClientEventType::ShowBigNative: return "ShowBigNative";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

void GlobalObjectManager::Retain(IGlobalObject* go) {
    // Null is ignored but duplicates are kept: an object retained twice gets two Release calls.
    if (go) Retained().push_back(go);
}

void GlobalObjectManager::Release() {
    std::vector<IGlobalObject*> list;
    // Swapping first empties the shared list, so an object that calls Retain from its Release
    // joins the next round instead of invalidating this loop.
    list.swap(Retained());
    for (IGlobalObject* go : list) go->Release();
}

size_t GlobalObjectManager::RetainedCount() { return Retained().size(); }

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (!listener) return;
    std::vector<IClientEventListener*>& list = listeners_[type];
    if (std::find(list.begin(), list.end(), listener) != list.end()) {
        platform::Log::Info("The listener(" + listener->ListenerName() + ") has been registered for Client Event(" +
                            ClientEventTypeName(type) + ").");
        return;
    }
    list.push_back(listener);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), listener);
    if (at != list.end()) list.erase(at);
}

void EventManager::DispatchClientEvent(ClientEventType type, const ClientEventParams& param) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    // From the last registered to the first, by index: a listener that unregisters itself (or one
    // below it) while being called does not disturb the walk.
    for (size_t i = it->second.size(); i-- > 0;) {
        // Looked up afresh at each step, because a handler may call ResetStatics and erase the
        // entry that the iterator refers to; the bounds check then skips the remaining indexes.
        std::vector<IClientEventListener*>& list = listeners_[type];
        if (i >= list.size()) continue;
        list[i]->OnClientEventHandler(type, param);
    }
}

size_t EventManager::ListenerCount(ClientEventType type) const {
    auto it = listeners_.find(type);
    return it == listeners_.end() ? 0 : it->second.size();
}

void EventManager::ResetStatics() {
    // Checks for an instance first, so there is nothing to do when none exists.
    if (Exists()) Instance().listeners_.clear();
}

}  // namespace game

#pragma once
// A small in-process bus of client events. The facade announces ReturnGame just before it asks for a
// video; the fallback channel implementation announces the adverts it "shows" (banner, interstitial,
// video, big native), and ADManager answers those by switching placeholders on.
//
// The bus is a lazily created global object (GlobalObject / GlobalObjectManager). Listener lists keep
// registration order; a dispatch calls them from the last registered to the first, so a listener may
// unregister itself from inside its handler. Main thread only.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class ClientEventType : int32_t {
    ReturnGame = 0,
    ShowBanner = 1,
    HideBanner = 2,
    ShowInter = 3,
    ShowVideo = 4,
    ShowBigNative = 5,
};

const char* ClientEventTypeName(ClientEventType type);

using ClientEventParams = std::vector<std::any>;

class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;
    virtual void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) = 0;
    // How the listener shows in the duplicate-registration line.
    virtual std::string ListenerName() const { return "listener"; }
};

class IGlobalObject {
public:
    virtual ~IGlobalObject() = default;
    virtual void Active() = 0;
    virtual void Release() = 0;
};

// The retained global objects. Release (which nothing in the game calls) releases them in order.
class GlobalObjectManager {
public:
    static void Retain(IGlobalObject* go);
    static void Release();
    static size_t RetainedCount();
};

// One instance per T, created on first use with T's default constructor, Init()ed and retained.
// Release clears the slot, so the next access creates a fresh instance.
template <class T>
class GlobalObject : public IGlobalObject {
public:
    static T& Instance() {
        if (!slot_) {
            slot_ = std::unique_ptr<T>(new T());
            slot_->Init();
            GlobalObjectManager::Retain(slot_.get());
        }
        return *slot_;
    }
    static bool Exists() { return slot_ != nullptr; }

    virtual void Init() {}
    void Active() override {}
    void Release() override { released_ = std::move(slot_); }

protected:
    GlobalObject() = default;

private:
    static inline std::unique_ptr<T> slot_;
    // A released instance is kept until the next release, since it may be running the release itself.
    static inline std::unique_ptr<T> released_;
};

class EventManager final : public GlobalObject<EventManager> {
public:
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void DispatchClientEvent(ClientEventType type, const ClientEventParams& param = {});

    size_t ListenerCount(ClientEventType type) const;
    // Tests stand for a fresh process.
    static void ResetStatics();

private:
    friend class GlobalObject<EventManager>;
    EventManager() = default;

    std::map<ClientEventType, std::vector<IClientEventListener*>> listeners_;
};

}  // namespace game

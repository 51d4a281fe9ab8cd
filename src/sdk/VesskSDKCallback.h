#pragma once
// The receiver of the host's replies: a component on the object "TolvReceive", which survives scene
// loads. The host delivers each reply as one string to its method "recieveMessageFromAndroid" (spelled
// so; the host calls it by name) through the engine's host message queue, so it always runs on the main
// thread between frames. A reply is decoded (see HostJson) and handed to the handler in the matching
// slot of the channel interface; a reply that does not decode is dropped whole with one error line.
//
// IsLogin is the game's belief that a player is logged in.
#include <mutex>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

class VesskSDKCallback final : public platform::Component {
public:
    bool IsLogin = false;

    static void Describe(platform::FieldList<VesskSDKCallback>& f) {
        f.Message("recieveMessageFromAndroid", &VesskSDKCallback::recieveMessageFromAndroid);
    }

    // The receiver, created on first use on the object "TolvReceive" (found in the scene or made).
    // Null only when no engine runs.
    static VesskSDKCallback* InitCallback();

    void recieveMessageFromAndroid(const std::string& data);
    void Dowork(int32_t Type, const std::string& msg);

    // One per handler slot: calls the slot's handler when there is one. OnLoginSuccess also sets
    // IsLogin once its handler has run.
    void OnInitSDKSuccessful();
    void OnInitSDKFail();
    void OnLoginSuccess();
    void OnLoginFail();
    void OnLoginOut();
    void OnSwitchAccount();
    void OnRewardVideo(const std::string& code);
    void OnPayResult(int32_t code, const std::string& productId, const std::string& orderId);
    void OnRedeemResult(int32_t propNumber, const std::string& propType, const std::string& msg);
    void OnResourceResult(const std::string& msg);
    void OnGameArchiveResult(const std::string& msg);
    void OnBlockedWordsResult(bool reqSuccess, bool isContain);

    void OnDestroy() override;

    static constexpr const char* kObjectName = "TolvReceive";
    static void ResetStatics() { _instance.Reset(); }

private:
    static inline platform::Handle<VesskSDKCallback> _instance;
    static inline std::mutex _lock;
};

}  // namespace game

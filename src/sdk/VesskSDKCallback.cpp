/*
 * Turns each string from the host into a call of at most one handler slot.
 * recieveMessageFromAndroid decodes the envelope into a code and a message, Dowork chooses the
 * case for the code and decodes the message further where it carries several fields, and the
 * matching On method calls the slot on the current channel interface. A successful login also
 * stores the message as SDKManager's uid. InitCallback finds or creates the object to which the
 * host addresses its replies.
 */
#include "sdk/VesskSDKCallback.h"

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/HostJson.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkCodes.h"
#include "sdk/VesskSDKInterface.h"

namespace game {

namespace {

using platform::Log;

// A handler is copied out of its slot before it runs: it may assign its own slot while running.
template <class F, class... Args>
void Call(const F& slot, Args&&... args) {
    // Calling an empty std::function throws std::bad_function_call, so a reply nobody listens to
    // ends here.
    if (!slot) return;
    F handler = slot;
    handler(std::forward<Args>(args)...);
}

VesskSDKInterface& Interface() { return VesskSDKInterface::Instance(); }

}  // namespace

// The lock is held to the end and std::mutex is not recursive, so nothing that runs while the
// object or component is created may call InitCallback again.
VesskSDKCallback* VesskSDKCallback::InitCallback() {
    std::lock_guard<std::mutex> lock(_lock);
    if (VesskSDKCallback* live = _instance.Get()) return live;
    platform::Engine* engine = platform::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    platform::GameObject* go = engine->scene().Find(kObjectName);
    if (!go) go = engine->scene().CreateObject(kObjectName);
    // A receiver object placed in a scene must outlive that scene too, or every reply after the first
    // reload would find no receiver; one without the component gets it.
    go->dontDestroyOnLoad = true;
    // Reusing a component already on the object keeps its IsLogin and avoids a second receiver for
    // the same messages.
    VesskSDKCallback* receiver = go->GetComponent<VesskSDKCallback>();
    if (!receiver) receiver = go->AddComponent<VesskSDKCallback>();
    _instance = receiver;
    return receiver;
}

void VesskSDKCallback::OnDestroy() {
    // A duplicate receiver being destroyed must not clear the handle to the one in use.
    if (_instance.Get() == this) _instance.Reset();
}

void VesskSDKCallback::recieveMessageFromAndroid(const std::string& data) {
    std::string why;
    // The decoder fills why when it fails, and the text goes into the error line; no handler runs
    // for such a reply.
    const std::optional<HostReply> reply = DecodeHostReply(data, &why);
    if (!reply) {
        Log::Error("TolvReceive: a host reply was dropped (" + why + ")");
        return;
    }
    Dowork(reply->type, reply->msg);
}

// Cases that deliver their reply return; a case whose message fails to decode breaks out to the
// error line at the end. A PayResult (code 5) with a malformed message thus calls no handler and
// logs "a host reply of code 5 was dropped" with the reason.
void VesskSDKCallback::Dowork(int32_t Type, const std::string& msg) {
    std::string why;
    // The enum has a fixed underlying type, so casting a number without an enumerator is well
    // defined and lands in default.
    switch (static_cast<FromAndroid>(Type)) {
        case FromAndroid::InitSDKSuccessful:
            Log::Info("Zandor InitSDKSuccessful ================================= DRAVOSDK "
                      "=============================== 调用成功");
            OnInitSDKSuccessful();
            return;
        case FromAndroid::InitSDKFail:
            Log::Info("Zandor InitSDKFail ================================= DRAVOSDK "
                      "=============================== 调用失败");
            OnInitSDKFail();
            return;
        case FromAndroid::LoginSuccess:
            Log::Info("Zandor LoginSuccess=================================DRAVOSDK===============================调用成功");
            OnLoginSuccess();
            // Stored after the handler has run: inside a login handler GetUid still gives the
            // previous value. Instance creates the facade if the login arrives before anything
            // else asked for it.
            if (SDKManager* sdk = SDKManager::Instance()) sdk->uid = msg;
            Log::Info("uid为" + msg);
            return;
        case FromAndroid::LoginFail:
            Log::Info("Zandor LoginFail====================================DRAVOSDK===============================调用失败");
            OnLoginFail();
            return;
        case FromAndroid::Exit: return;
        case FromAndroid::PayResult:
            if (const auto pay = DecodePayReply(msg, &why)) {
                OnPayResult(pay->payResult, pay->productId, pay->orderId);
                return;
            }
            break;
        case FromAndroid::onRedeemResult:
            if (const auto redeem = DecodeRedeemReply(msg, &why)) {
                OnRedeemResult(redeem->propNumber, redeem->propType, redeem->msg);
                return;
            }
            break;
        // The code is handed over as the raw message text; its meaning is left to the handler.
        case FromAndroid::onResult: OnRewardVideo(msg); return;
        case FromAndroid::onResourceResult: OnResourceResult(msg); return;
        case FromAndroid::LogOut: OnLoginOut(); return;
        case FromAndroid::onSwitchAccount: OnSwitchAccount(); return;
        case FromAndroid::GameArchive: OnGameArchiveResult(msg); return;
        case FromAndroid::OnSelectResult:
            if (const auto words = DecodeBlockedWordsReply(msg, &why)) {
                OnBlockedWordsResult(words->reqSuccess, words->isContain);
                return;
            }
            break;
        default: return;  // codes the game does not know (11, negatives, new ones) are ignored
    }
    Log::Error("TolvReceive: a host reply of code " + std::to_string(Type) + " was dropped (" + why + ")");
}

void VesskSDKCallback::OnInitSDKSuccessful() { Call(Interface().OnInitSDKSuccessful); }
void VesskSDKCallback::OnInitSDKFail() { Call(Interface().OnInitSDKFail); }

void VesskSDKCallback::OnLoginSuccess() {
    // Without a handler the method leaves IsLogin as it was, so SDKManager::Pay goes on asking for
    // a login.
    if (!Interface().OnLoginSuccess) return;
    Call(Interface().OnLoginSuccess);
    // Set last: during a first login the handler still sees false, and an SDKManager::Pay made
    // inside it becomes another login request.
    IsLogin = true;
}

void VesskSDKCallback::OnLoginFail() { Call(Interface().OnLoginFail); }
void VesskSDKCallback::OnLoginOut() { Call(Interface().OnLoginOut); }
void VesskSDKCallback::OnSwitchAccount() { Call(Interface().OnSwitchAccount); }
void VesskSDKCallback::OnRewardVideo(const std::string& code) { Call(Interface().OnRewardVideo, code); }

void VesskSDKCallback::OnPayResult(int32_t code, const std::string& productId, const std::string& orderId) {
    Call(Interface().OnPayResult, code, productId, orderId);
}

void VesskSDKCallback::OnRedeemResult(int32_t propNumber, const std::string& propType, const std::string& msg) {
    Call(Interface().OnRedeemResult, propNumber, propType, msg);
}

void VesskSDKCallback::OnResourceResult(const std::string& msg) { Call(Interface().OnResourceResult, msg); }
void VesskSDKCallback::OnGameArchiveResult(const std::string& msg) { Call(Interface().OnGameArchiveResult, msg); }

void VesskSDKCallback::OnBlockedWordsResult(bool reqSuccess, bool isContain) {
    Call(Interface().OnBlockedWordsResult, reqSuccess, isContain);
}

}  // namespace game

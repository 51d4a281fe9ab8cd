/*
 * Takes the plugin's answers and passes login, logout and video results to the VesskSDKCallback
 * receiver, and the account id to SDKManager. Start creates the bridge, which attaches the message
 * queue these answers come through. A missing receiver or manager skips only that hand-over;
 * saving and logging still happen.
 */
#include "sdk/ios/IosZandorCallBack.h"

#include "core/ProgressStore.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/ios/IOSSDKManager.h"

namespace game {

namespace {
using platform::Log;

void SaveLogo(int32_t value) {
    ProgressStore::Set(ProgressStore::LOGOKEY, value);
    ProgressStore::Save();
}
}  // namespace

void IosZandorCallBack::Awake() {
    if (survivor_.Get()) return;
    survivor_ = this;
    gameObject()->dontDestroyOnLoad = true;
}

// The bridge attaches the plugin's messages to this engine; answers the plugin sent before (its own login
// at launch) are delivered from here on.
void IosZandorCallBack::Start() { IOSSDKManager::Instance(); }

void IosZandorCallBack::OnDestroy() {
    // A newcomer that goes with its scene leaves the handle alone; once the survivor itself is
    // gone, the next Awake can take its place.
    if (survivor_.Get() == this) survivor_.Reset();
}

void IosZandorCallBack::LogoInCallBack(const std::string& msg) {
    VesskSDKCallback* receiver = VesskSDKCallback::InitCallback();
    if (msg == kLoginSucceeded) {
        Log::Info("回调登录成功");
        // Saved before the receiver is told, so a login handler that reads the store already finds
        // 100.
        SaveLogo(kLogoLoggedIn);
        if (receiver) receiver->OnLoginSuccess();
        return;
    }
    // A failed login does not touch the stored value: after an earlier success with no logout
    // since, it stays 100.
    if (receiver) receiver->OnLoginFail();
    Log::Info("回调登录失败");
}

void IosZandorCallBack::LogoOutCallBack(const std::string&) {
    SaveLogo(kLogoLoggedOut);
    Log::Info("回调登出");
    if (VesskSDKCallback* receiver = VesskSDKCallback::InitCallback()) receiver->OnLoginOut();
}

void IosZandorCallBack::ShowVideoCallBack(const std::string&) {
    if (VesskSDKCallback* receiver = VesskSDKCallback::InitCallback()) receiver->OnRewardVideo("1");
    Log::Info("播放激励视频回调");
}

void IosZandorCallBack::getVideoflag(const std::string&) {
    if (VesskSDKCallback* receiver = VesskSDKCallback::InitCallback()) receiver->OnRewardVideo("0");
    Log::Info("播放激励视频失败回调");
}

void IosZandorCallBack::GetUID(const std::string& msg) {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->uid = msg;
    Log::Info("uid为" + msg);
}

}  // namespace game

/*
 * Forwards four advert requests to the native plugin through the bridge and answers the other
 * requests defined here with an info line. Each forwarded request asks for the bridge anew, which
 * creates it on first use; with no engine running, the plugin call is skipped.
 */
#include "sdk/ios/SDKInterfaceIOS.h"

#include "platform/log/Log.h"
#include "sdk/ios/IOSSDKManager.h"

namespace game {

namespace {
void Say(const char* line) { platform::Log::Info(line); }
}  // namespace

// The banner id has no meaning to the plugin and is not passed on.
void SDKInterfaceIOS::ShowBanner(const std::string&) {
    if (IOSSDKManager* bridge = IOSSDKManager::Instance()) bridge->TolvSdkShowBanner();
}

void SDKInterfaceIOS::HideBanner() {
    if (IOSSDKManager* bridge = IOSSDKManager::Instance()) bridge->TolvSdkHiddenBanner();
}

void SDKInterfaceIOS::ShowInters() {
    if (IOSSDKManager* bridge = IOSSDKManager::Instance()) bridge->TolvSdkShowInters();
}

void SDKInterfaceIOS::ShowReward() {
    if (IOSSDKManager* bridge = IOSSDKManager::Instance()) bridge->TolvSdkShowVideo();
    // Written even when the bridge is null, so the line records the request and not that a video
    // was shown.
    Say("IOS激励视频调用");
}

void SDKInterfaceIOS::ShowFloatIcon(float, float) { Say("显示图标/Show Float Icon"); }
void SDKInterfaceIOS::HideFloatIcon() { Say("关闭图标/Hide Float Icon"); }
void SDKInterfaceIOS::ShowHiddenVideo() { Say("特殊激励视频/Show Hidden Video"); }
void SDKInterfaceIOS::SelectmutualPush(int32_t) { Say("游戏互推/Select mutual Push"); }

}  // namespace game

/*
 * Connects ten test buttons to advert requests. Show and hide requests go through the SDKManager
 * facade, while readiness flags are asked of the channel interface directly and their answers
 * dropped. Both video requests first put a handler into the interface's OnRewardVideo slot, and
 * OnDestroy takes it back.
 */
#include "sdk/testharness/AdsPanel.h"

#include "platform/log/Log.h"
#include "sdk/SDKManager.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/testharness/HarnessWiring.h"

namespace game {

namespace {
VesskSDKInterface& Interface() { return VesskSDKInterface::Instance(); }

// Runs f only when a manager exists, so the button methods need no null check of their own;
// without one the press has no effect on the facade.
template <class F>
void WithFacade(F&& f) {
    if (SDKManager* sdk = SDKManager::Instance()) f(*sdk);
}
}  // namespace

void AdsPanel::Describe(platform::FieldList<AdsPanel>& f) {
    f.Add("ShowBannerAD", &AdsPanel::ShowBannerAD)
        .Add("HideBannerAD", &AdsPanel::HideBannerAD)
        .Add("GetInterFlag", &AdsPanel::GetInterFlag)
        .Add("ShowInterAD", &AdsPanel::ShowInterAD)
        .Add("GetRewardADFlag", &AdsPanel::GetRewardADFlag)
        .Add("ShowRewardAD", &AdsPanel::ShowRewardAD)
        .Add("GetBigNativeAD", &AdsPanel::GetBigNativeAD)
        .Add("ShowBigNativeAD", &AdsPanel::ShowBigNativeAD)
        .Add("GetHiddenVideoFlag", &AdsPanel::GetHiddenVideoFlag)
        .Add("ShowHiddenVideo", &AdsPanel::ShowHiddenVideo);
}

void AdsPanel::Start() {
    using harness::Wire;
    const char* p = "AdsPanel";
    Wire(ShowBannerAD, p, "ShowBannerAD", this, &AdsPanel::OnShowBanner);
    Wire(HideBannerAD, p, "HideBannerAD", this, &AdsPanel::OnHideBanner);
    Wire(GetInterFlag, p, "GetInterFlag", this, &AdsPanel::OnGetInterFlag);
    Wire(ShowInterAD, p, "ShowInterAD", this, &AdsPanel::OnShowInter);
    Wire(GetRewardADFlag, p, "GetRewardADFlag", this, &AdsPanel::OnGetRewardFlag);
    Wire(ShowRewardAD, p, "ShowRewardAD", this, &AdsPanel::OnShowReward);
    Wire(GetBigNativeAD, p, "GetBigNativeAD", this, &AdsPanel::OnGetBigNativeFlag);
    Wire(ShowBigNativeAD, p, "ShowBigNativeAD", this, &AdsPanel::OnShowBigNative);
    Wire(GetHiddenVideoFlag, p, "GetHiddenVideoFlag", this, &AdsPanel::OnGetHiddenVideoFlag);
    Wire(ShowHiddenVideo, p, "ShowHiddenVideo", this, &AdsPanel::OnShowHiddenVideo);
}

void AdsPanel::OnDestroy() {
    // Asks for an existing interface and not for Interface(), since without one there is no slot
    // to clear. The owner passed here must be the same `this` that PutRewardHandler gave to Put.
    if (VesskSDKInterface* sdk = harness::ExistingInterface()) harness::TakeBack(sdk->OnRewardVideo, this);
}

// The handler captures nothing and so holds no pointer to the panel; `this` goes to Put
// separately, as the owner. Code "1" logs a success, and any other text, such as "0" or an empty
// one, logs a failure.
void AdsPanel::PutRewardHandler() {
    harness::Put(Interface().OnRewardVideo, this, [](const std::string& code) {
        platform::Log::Info(code == "1" ? "激励视频播放成功" : "激励视频播放失败");
    });
}

void AdsPanel::OnShowBanner() {
    WithFacade([](SDKManager& s) { s.ShowBanner("0"); });
}
void AdsPanel::OnHideBanner() {
    WithFacade([](SDKManager& s) { s.HidenBanner(); });
}
void AdsPanel::OnGetInterFlag() { Interface().getIntersFlag(); }
void AdsPanel::OnShowInter() {
    WithFacade([](SDKManager& s) { s.ShowInters(); });
}
void AdsPanel::OnGetRewardFlag() { Interface().getVideoFlag(); }

void AdsPanel::OnShowReward() {
    // The handler goes in before the request, so a result that arrives while ShowReward is still
    // running already finds it.
    PutRewardHandler();
    WithFacade([](SDKManager& s) { s.ShowReward(); });
}

void AdsPanel::OnGetBigNativeFlag() { Interface().getBigNativeFlag(); }
void AdsPanel::OnShowBigNative() {
    WithFacade([](SDKManager& s) { s.ShowBigNative(); });
}
void AdsPanel::OnGetHiddenVideoFlag() { Interface().getHiddenVideoFlag(); }

void AdsPanel::OnShowHiddenVideo() {
    // Uses the same slot and handler as OnShowReward, so the logged line does not tell which of
    // the two videos answered.
    PutRewardHandler();
    WithFacade([](SDKManager& s) { s.ShowHiddenVideo(); });
}

}  // namespace game

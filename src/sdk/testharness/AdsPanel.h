#pragma once
// The harness's advert tab: each button asks for one advert or one readiness flag (the flag's answer is
// not shown). The two videos put the panel's reward-result handler into the reward slot first, which
// logs whether the video paid; the panel takes it back when it goes.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace game {

class AdsPanel final : public platform::Component {
public:
    platform::Handle<platform::Button> ShowBannerAD;
    platform::Handle<platform::Button> HideBannerAD;
    platform::Handle<platform::Button> GetInterFlag;
    platform::Handle<platform::Button> ShowInterAD;
    platform::Handle<platform::Button> GetRewardADFlag;
    platform::Handle<platform::Button> ShowRewardAD;
    platform::Handle<platform::Button> GetBigNativeAD;
    platform::Handle<platform::Button> ShowBigNativeAD;
    platform::Handle<platform::Button> GetHiddenVideoFlag;
    platform::Handle<platform::Button> ShowHiddenVideo;

    static void Describe(platform::FieldList<AdsPanel>& f);

    void Start() override;
    void OnDestroy() override;

    void OnShowBanner();
    void OnHideBanner();
    void OnGetInterFlag();
    void OnShowInter();
    void OnGetRewardFlag();
    void OnShowReward();
    void OnGetBigNativeFlag();
    void OnShowBigNative();
    void OnGetHiddenVideoFlag();
    void OnShowHiddenVideo();

private:
    void PutRewardHandler();
};

}  // namespace game

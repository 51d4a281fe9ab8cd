#pragma once
// The claim button of the level-complete screen and its doubling toggle. With the toggle on, the claim
// waits for a rewarded advert and pays double; with it off the claim is plain, unless the channel asks for
// a hidden video, which then pays double too. Every path ends by leaving for the next level: a hidden
// video that answers anything but "1" pays the plain claim, and so does a second press while it has
// not answered at all.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace game {

class LevelDone;

class ClaimButton final : public platform::Component {
public:
    static inline const char* kPlainLabel = "普通收集";
    static inline const char* kDoubleLabel = "X2 普通收集";

    platform::Handle<LevelDone> levelDone;
    platform::Handle<platform::Text> btnText;
    platform::Handle<platform::Toggle> toggle;

    static void Describe(platform::FieldList<ClaimButton>& f);

    void Start() override;
    void BtnOnClick();
    void ToggleOnClick();

private:
    void SetLabel(bool doubled);
    // What both video paths do once the video has been watched.
    void OnVideoWatched();
    void PayPlain();

    bool hiddenVideoPending_ = false;
};

}  // namespace game

#pragma once
// Puts a rewarded advert in front of any scene call: Show asks for the video, and the calls of
// onRewarded run once it reports success, provided this component is still there by then.
#include "platform/data/FieldCodec.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class RewardedAction final : public platform::Component {
public:
    platform::EventList onRewarded;

    static void Describe(platform::FieldList<RewardedAction>& f) {
        f.Add("onRewarded", &RewardedAction::onRewarded).Method("Show", &RewardedAction::Show);
    }

    void Show();
};

}  // namespace game

#pragma once
// Hidden scenery that rises as the squad comes near and sinks out of sight once it is past: every frame a
// new height tween toward onY (within dropRange of "Player") or toward -15 (beyond it). Each one takes over
// from the last, so the object glides toward whichever target is current.
#include <limits>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"

namespace game {

class UpAnimation final : public platform::Component {
public:
    static constexpr float kSunkY = -15.0f;
    static constexpr float kSinkTime = 0.1f;

    float onY = 0.0f;
    float time = 0.0f;
    platform::Ease ease = platform::kDefaultEase;
    float dropRange = 0.0f;
    platform::Handle<platform::GameObject> player;
    float distanceToTarget = std::numeric_limits<float>::infinity();

    static void Describe(platform::FieldList<UpAnimation>& f) {
        f.Add("onY", &UpAnimation::onY)
            .Add("time", &UpAnimation::time)
            .Add("ease", &UpAnimation::ease)
            .Add("dropRange", &UpAnimation::dropRange)
            .Add("player", &UpAnimation::player)
            .Add("distanceToTarget", &UpAnimation::distanceToTarget);
    }

    void Start() override;
    void Update() override;
};

}  // namespace game

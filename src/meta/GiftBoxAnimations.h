#pragma once
// The idle wiggle of a gift chest: an endless ping-pong turn about the Z axis.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

namespace game {

class GiftBoxAnimations final : public platform::Component {
public:
    float rotationZ = 10.0f;
    float rotationTime = 0.5f;
    platform::Ease ease = platform::Ease::InOutSine;

    static void Describe(platform::FieldList<GiftBoxAnimations>& f) {
        f.Add("rotationZ", &GiftBoxAnimations::rotationZ)
            .Add("rotationTime", &GiftBoxAnimations::rotationTime)
            .Add("ease", &GiftBoxAnimations::ease)
            .Method("GiftBoxRotation", &GiftBoxAnimations::GiftBoxRotation);
    }

    void Update() override;
    void GiftBoxRotation();
};

}  // namespace game

#pragma once
// Pulses the coin counter each time a target pays coins. Pulses are never cancelled, so a burst of kills
// overlaps them; each one ends by setting the scale back to 1.
#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace game {

class CoinPanel final : public platform::Component {
public:
    platform::Handle<platform::GameObject> ObjforAnimation;
    glm::vec3 scale{1.2f, 1.2f, 1.2f};  // peak local scale of the pulse
    float time = 0.1f;
    platform::Ease ease = platform::Ease::Linear;

    static void Describe(platform::FieldList<CoinPanel>& f) {
        f.Add("ObjforAnimation", &CoinPanel::ObjforAnimation)
            .Add("scale", &CoinPanel::scale)
            .Add("time", &CoinPanel::time)
            .Add("ease", &CoinPanel::ease)
            .Method("CoinsAnimation", &CoinPanel::CoinsAnimation)
            .Method("ResetSize", &CoinPanel::ResetSize);
    }

    void CoinsAnimation();
    void ResetSize();
};

}  // namespace game

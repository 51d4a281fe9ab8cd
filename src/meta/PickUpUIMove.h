#pragma once
// A UI element that slides toward a screen corner: every frame it covers the share Speed x frame time (at
// most all) of the remaining way, so it approaches ever more slowly, or lands at once on a long frame.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace game {

class PickUpUIMove final : public platform::Component {
public:
    float TargetPositionLeft = -450.0f;
    float TargetPositionTop = 160.0f;
    float Speed = 1.0f;
    glm::vec2 targetPosition{0.0f};
    glm::vec2 currentPosition{0.0f};
    platform::Handle<platform::RectTransform> objTrans;  // its own UI rectangle

    static void Describe(platform::FieldList<PickUpUIMove>& f) {
        f.Add("TargetPositionLeft", &PickUpUIMove::TargetPositionLeft)
            .Add("TargetPositionTop", &PickUpUIMove::TargetPositionTop)
            .Add("Speed", &PickUpUIMove::Speed)
            .Add("targetPosition", &PickUpUIMove::targetPosition)
            .Add("currentPosition", &PickUpUIMove::currentPosition);
    }

    void Start() override;
    void Update() override;
};

}  // namespace game

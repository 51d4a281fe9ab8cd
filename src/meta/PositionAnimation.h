/*
 * Holds three local positions, with a duration and an ease for each of the two moves, and lists
 * them with the callable methods in Describe. Start applies onStart; PositionCome and PositionOut
 * each begin their own tween, with no order enforced between them.
 */
#pragma once
// Slides a UI element between an off-screen and an on-screen position, and pulses buttons.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

namespace game {

class PositionAnimation final : public platform::Component {
public:
    // All three positions default to the origin, so with untouched defaults both moves end where
    // the object already stands.
    glm::vec2 positionCome{0.0f};
    float timeCome = 0.5f;
    // OutBack runs a little past the target and settles back.
    platform::Ease easeCome = platform::Ease::OutBack;
    glm::vec2 positionOut{0.0f};
    float timeOut = 0.5f;
    // InBack first draws back a little, then speeds away.
    platform::Ease easeOut = platform::Ease::InBack;
    glm::vec2 onStart{0.0f};

    static void Describe(platform::FieldList<PositionAnimation>& f) {
        f.Add("positionCome", &PositionAnimation::positionCome)
            .Add("timeCome", &PositionAnimation::timeCome)
            .Add("easeCome", &PositionAnimation::easeCome)
            .Add("positionOut", &PositionAnimation::positionOut)
            .Add("timeOut", &PositionAnimation::timeOut)
            .Add("easeOut", &PositionAnimation::easeOut)
            .Add("onStart", &PositionAnimation::onStart)
            .Method("PositionCome", &PositionAnimation::PositionCome)
            .Method("PositionOut", &PositionAnimation::PositionOut)
            .Method("ContinueBtn", &PositionAnimation::ContinueBtn);
    }

    void Start() override;
    void PositionCome();
    void PositionOut();
    void ContinueBtn();
};

}  // namespace game

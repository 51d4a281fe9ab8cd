#pragma once
// A bonus badge's pop: set to full size, then a punch toward twice the size that settles back.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

namespace game {

class BonusAnimations final : public platform::Component {
public:
    // Set in the scene, but the pop itself always uses the sizes and time of PopupOpen.
    glm::vec2 sizePopup{0.0f};
    float time = 0.0f;
    platform::Ease ease = platform::kDefaultEase;

    static void Describe(platform::FieldList<BonusAnimations>& f) {
        f.Add("sizePopup", &BonusAnimations::sizePopup)
            .Add("time", &BonusAnimations::time)
            .Add("ease", &BonusAnimations::ease)
            .Method("PopupOpen", &BonusAnimations::PopupOpen);
    }

    void PopupOpen();
};

}  // namespace game

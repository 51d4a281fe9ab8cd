#pragma once
// Scales a panel in from nothing and back out; panels start invisible (scale 0) when the scene starts.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

namespace game {

class PopUpAnimations final : public platform::Component {
public:
    static constexpr float kOpenSeconds = 0.8f;

    platform::Ease ease = platform::Ease::OutBack;

    static void Describe(platform::FieldList<PopUpAnimations>& f) {
        f.Add("ease", &PopUpAnimations::ease)
            .Method("PopupOpen", &PopUpAnimations::PopupOpen)
            .Method("PopupClose", &PopUpAnimations::PopupClose);
    }

    void Start() override;
    void PopupOpen();
    void PopupClose();
};

}  // namespace game

#pragma once
// An endless sway of a UI element: it turns to rotationAngle over `delay` seconds and back, for ever.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace game {

class AnimationType final : public platform::Component {
public:
    platform::Handle<platform::GameObject> uiobject;
    glm::vec3 rotationAngle{0.0f};
    float delay = 1.0f;  // the length of one sweep

    static void Describe(platform::FieldList<AnimationType>& f) {
        f.Add("uiobject", &AnimationType::uiobject)
            .Add("rotationAngle", &AnimationType::rotationAngle)
            .Add("delay", &AnimationType::delay);
    }

    void Start() override;
};

}  // namespace game

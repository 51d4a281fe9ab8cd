#pragma once
// Turns its object about its own Y axis at `rotation` degrees per second while the run is live.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class RotationAnimation final : public platform::Component {
public:
    float rotation = 0.0f;

    static void Describe(platform::FieldList<RotationAnimation>& f) {
        f.Add("rotation", &RotationAnimation::rotation);
    }

    void Update() override;
};

}  // namespace game

#pragma once
// Spins its object about the world's vertical axis through its own position, `speed` degrees per second,
// in every game state.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class CamerRoatation final : public platform::Component {
public:
    float speed = 0.0f;

    static void Describe(platform::FieldList<CamerRoatation>& f) { f.Add("speed", &CamerRoatation::speed); }

    void Update() override;
};

}  // namespace game

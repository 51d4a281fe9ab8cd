#pragma once
// Spins its object about its own axes at rotationSpeed degrees per second, on every screen.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class Rotator final : public platform::Component {
public:
    glm::vec3 rotationSpeed{0.0f};

    static void Describe(platform::FieldList<Rotator>& f) { f.Add("rotationSpeed", &Rotator::rotationSpeed); }

    void Update() override;
};

}  // namespace game

#include "core/CamerRoatation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

void CamerRoatation::Update() {
    const float degrees = speed * engine().time().deltaTime;
    platform::Transform* t = transform();
    // A world-axis turn is applied on the left; the position stays, as the axis runs through it.
    t->SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * t->rotation());
}

}  // namespace game

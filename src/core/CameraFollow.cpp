#include "core/CameraFollow.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace game {

glm::vec3 CameraFollow::Goal(const glm::vec3& p) const {
    return glm::vec3(p.x * followX, p.y, p.z) + offset;
}

void CameraFollow::Start() {
    target_ = engine().scene().Find(targetName);
    if (platform::GameObject* t = target_.Get()) transform()->SetPosition(Goal(t->transform().position()));
}

void CameraFollow::LateUpdate() {
    platform::GameObject* t = target_.Get();
    if (!t) return;  // the squad is gone: hold the last view
    const float k = 1.0f - std::exp(-smoothing * engine().time().deltaTime);
    const glm::vec3 here = transform()->position();
    const glm::vec3 goal = Goal(t->transform().position());
    // Forward motion is followed exactly so the squad never drifts on screen; sideways motion is eased.
    transform()->SetPosition(glm::vec3(here.x + (goal.x - here.x) * k, goal.y, goal.z));
}

}  // namespace game

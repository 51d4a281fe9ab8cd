/*
 * Skips the turn while UIManager::IsGame() is false; otherwise scales it by deltaTime, so speed
 * does not depend on frame rate.
 */
#include "meta/RotationAnimation.h"

#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

void RotationAnimation::Update() {
    if (!UIManager::IsGame()) return;
    transform()->Rotate(glm::vec3(0.0f, rotation * engine().time().deltaTime, 0.0f));
}

}  // namespace game

/*
 * Scales all three axis speeds by the frame time, with no game-state check.
 */
#include "meta/Rotator.h"

#include "platform/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

void Rotator::Update() { transform()->Rotate(rotationSpeed * engine().time().deltaTime); }

}  // namespace game

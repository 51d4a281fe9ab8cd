/*
 * Places the object at onStart and tweens it in local space to positionCome or positionOut when
 * asked.
 */
#include "meta/PositionAnimation.h"

#include "meta/UiTweens.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game {

// The 2D positions are widened with z = 0 here and in both moves, so another local z is not kept.
void PositionAnimation::Start() { transform()->SetLocalPosition(glm::vec3(onStart, 0.0f)); }

void PositionAnimation::PositionCome() {
    engine().tweens().MoveLocal(gameObject(), glm::vec3(positionCome, 0.0f), timeCome).SetEase(easeCome);
}

void PositionAnimation::PositionOut() {
    engine().tweens().MoveLocal(gameObject(), glm::vec3(positionOut, 0.0f), timeOut).SetEase(easeOut);
}

void PositionAnimation::ContinueBtn() { ui_tweens::PulseForever(gameObject()); }

}  // namespace game

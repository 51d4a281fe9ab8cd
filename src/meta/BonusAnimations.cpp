/*
 * Resets the badge's scale before each punch tween, so a repeated pop starts from full size and
 * not from a half-finished one.
 */
#include "meta/BonusAnimations.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void BonusAnimations::PopupOpen() {
    transform()->SetLocalScale(glm::vec3(1.0f, 1.0f, 0.0f));
    engine().tweens().ScaleTo(gameObject(), glm::vec3(2.0f, 2.0f, 0.0f), 1.0f).SetEase(platform::Ease::Punch);
}

}  // namespace game

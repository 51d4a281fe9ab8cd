#include "meta/PopUpAnimations.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void PopUpAnimations::Start() { transform()->SetLocalScale(glm::vec3(0.0f)); }

void PopUpAnimations::PopupOpen() {
    engine().tweens().ScaleTo(gameObject(), glm::vec3(1.0f, 1.0f, 0.0f), 0.8f).SetEase(ease);
}

void PopUpAnimations::PopupClose() {
    engine().tweens().ScaleTo(gameObject(), glm::vec3(0.0f), 1.0f).SetEase(platform::Ease::InBack);
}

}  // namespace game

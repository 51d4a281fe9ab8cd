/*
 * Zeroes the object's scale on Start and leaves the opening and closing tweens to the ui_tweens
 * helpers.
 */
#include "meta/PopUpAnimations.h"

#include "meta/UiTweens.h"
#include "platform/scene/GameObject.h"

namespace game {

void PopUpAnimations::Start() { transform()->SetLocalScale(glm::vec3(0.0f)); }

void PopUpAnimations::PopupOpen() { ui_tweens::ScaleIn(gameObject(), kOpenSeconds, ease); }

void PopUpAnimations::PopupClose() { ui_tweens::ScaleOut(gameObject()); }

}  // namespace game

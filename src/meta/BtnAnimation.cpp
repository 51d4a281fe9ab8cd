/*
 * Hides the button at start by scale and leaves the opening, closing and pulsing tweens to the
 * shared ui_tweens helpers.
 */
#include "meta/BtnAnimation.h"

#include "meta/UiTweens.h"

namespace game {

void BtnAnimation::Start() { transform()->SetLocalScale(glm::vec3(0.0f)); }

void BtnAnimation::Open() { ui_tweens::ScaleIn(gameObject(), 1.5f, ease); }

void BtnAnimation::Close() { ui_tweens::ScaleOut(gameObject()); }

void BtnAnimation::Continue() { ui_tweens::PulseForever(gameObject()); }

}  // namespace game

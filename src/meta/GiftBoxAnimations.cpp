#include "meta/GiftBoxAnimations.h"

#include "core/DevKeys.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void GiftBoxAnimations::Update() {
    // M restarts the wiggle: a desktop testing shortcut, so it is a developer key.
    if (DevKeys::Enabled() && engine().input().GetKeyDown(platform::Key::M)) GiftBoxRotation();
}

void GiftBoxAnimations::GiftBoxRotation() {
    glm::vec3 target = transform()->localEulerAngles();
    target.z = rotationZ;
    engine()
        .tweens()
        .RotateLocalTo(gameObject(), target, rotationTime)
        .SetEase(ease)
        .SetLoops(-1, platform::LoopType::PingPong);
}

}  // namespace game

#pragma once
// The scale tweens that the screen animations share: a panel or button scaling in from nothing, scaling
// out again, and the endless pulse that calls for a press. Flat elements keep a z scale of 0.
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game::ui_tweens {

inline void ScaleIn(platform::GameObject* go, float seconds, platform::Ease ease) {
    platform::Engine::Current().tweens().ScaleTo(go, glm::vec3(1.0f, 1.0f, 0.0f), seconds).SetEase(ease);
}

inline void ScaleOut(platform::GameObject* go) {
    platform::Engine::Current().tweens().ScaleTo(go, glm::vec3(0.0f), 1.0f).SetEase(platform::Ease::InBack);
}

// A jolt to 105 % and back, forth and back for ever, after a second and a half.
inline void PulseForever(platform::GameObject* go) {
    platform::Engine::Current()
        .tweens()
        .ScaleTo(go, glm::vec3(1.05f, 1.05f, 0.0f), 2.0f)
        .SetEase(platform::Ease::Punch)
        .SetLoops(-1, platform::LoopType::PingPong)
        .SetDelay(1.5f);
}

}  // namespace game::ui_tweens

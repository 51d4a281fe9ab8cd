#include "meta/UpAnimation.h"

#include <glm/geometric.hpp>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void UpAnimation::Start() { player = engine().scene().Find("Player"); }

void UpAnimation::Update() {
    const platform::GameObject* p = player.Get();
    if (!p) return;
    distanceToTarget = glm::distance(transform()->position(), p->transform().position());
    // The tween system keeps its tweens in one reused vector and the new tween kills the previous one
    // when it begins, so a restart per frame costs no allocation and leaves one tween per object.
    if (distanceToTarget <= dropRange)
        engine().tweens().MoveY(gameObject(), onY, time).SetEase(ease);
    else
        engine().tweens().MoveY(gameObject(), kSunkY, kSinkTime).SetEase(platform::Ease::Linear);
}

}  // namespace game

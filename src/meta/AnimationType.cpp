/*
 * Starts one endless back-and-forth rotation tween on the linked object when the component starts;
 * with no linked object it logs an error and starts nothing.
 */
#include "meta/AnimationType.h"

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void AnimationType::Start() {
    platform::GameObject* target = uiobject.Get();
    if (!target) {
        platform::Log::Error("AnimationType on \"" + name() + "\": uiobject is not set");
        return;
    }
    engine().tweens().RotateTo(target, rotationAngle, delay).SetLoops(-1, platform::LoopType::PingPong);
}

}  // namespace game

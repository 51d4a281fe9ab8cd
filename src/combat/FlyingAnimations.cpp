/*
 * Does all its work in Awake: takes the depth from the parent, picks a random lane and starts one
 * tween to that point. The object must already be under its parent by then, or the depth is not
 * picked up.
 */
#include "combat/FlyingAnimations.h"

#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Random.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void FlyingAnimations::Describe(platform::FieldList<FlyingAnimations>& f) {
    f.Add("positionFactorY", &FlyingAnimations::positionFactorY)
        .Add("positionFactorZ", &FlyingAnimations::positionFactorZ)
        .Add("time", &FlyingAnimations::time)
        .Add("ease", &FlyingAnimations::ease)
        .Add("parent", &FlyingAnimations::parent);
}

void FlyingAnimations::Awake() {
    if (platform::Transform* p = transform()->parent()) {
        parent = p->gameObject();
        positionFactorZ = p->position().z;
    } else {
        // Launchers always give their enemies a parent; without one the depth stays as set.
        platform::Log::Error("FlyingAnimations on \"" + gameObject()->name +
                             "\": no parent to take the swoop's depth from");
    }
    // Tested after the parent lookup, so parent and positionFactorZ are filled in even when no
    // swoop starts.
    if (!UIManager::IsGame()) return;
    // The draw gives -3, -2, -1, 0, 1 or 2. Lane 2 with height 4 and a parent at z 30 ends at (2,
    // 4, 30).
    const int32_t lane = engine().random().Range(kFirstLane, kLaneEnd);
    swooping = true;
    endPoint = glm::vec3(static_cast<float>(lane), positionFactorY, positionFactorZ);
    engine().tweens().MoveTo(gameObject(), endPoint, time).SetEase(ease);
}

}  // namespace game

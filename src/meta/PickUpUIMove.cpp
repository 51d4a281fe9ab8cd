/*
 * Start stores the object's own RectTransform and both end points. Update then blends from the
 * current position to the target and keeps the result as the next frame's starting point.
 */
#include "meta/PickUpUIMove.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"

namespace game {

void PickUpUIMove::Start() {
    objTrans = GetComponent<platform::RectTransform>();
    if (!objTrans) {
        platform::Log::Error("PickUpUIMove on \"" + name() + "\": no RectTransform on the object");
        return;
    }
    currentPosition = objTrans->anchoredPosition();
    // Read once: changing the two TargetPosition fields after Start does not move the target.
    targetPosition = glm::vec2(TargetPositionLeft, TargetPositionTop);
}

void PickUpUIMove::Update() {
    platform::RectTransform* rt = objTrans.Get();
    if (!rt) return;
    // At Speed 1, a frame of 0.02 s gives 0.02, so 100 units of remaining way become 98.
    const float share = std::clamp(Speed * engine().time().deltaTime, 0.0f, 1.0f);
    // mix lands exactly on the target at a share of 1.
    rt->SetAnchoredPosition(glm::mix(currentPosition, targetPosition, share));
    currentPosition = rt->anchoredPosition();
}

}  // namespace game

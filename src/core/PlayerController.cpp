/*
 * Drives the squad from two sides: Update advances z and reports progress each running frame,
 * while drag calls change only x. StoreClickedPosition must run when a drag begins, because
 * GetSlideValue measures from that stored x and not from the current one.
 */
#include "core/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/AnimatorControl.h"
#include "core/RoadManager.h"
#include "core/UIManager.h"
#include "core/VectorExtension.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace game {

void PlayerController::Describe(platform::FieldList<PlayerController>& f) {
    f.Add("moveSpeed", &PlayerController::moveSpeed)
        .Add("moveCoefficient", &PlayerController::moveCoefficient)
        .Add("platformWidth", &PlayerController::platformWidth)
        .Add("clickedPosition", &PlayerController::clickedPosition)
        .Add("initialPosition", &PlayerController::initialPosition);
    f.Method("StoreClickedPosition", &PlayerController::StoreClickedPosition);
}

void PlayerController::Start() {
    initialPosition = transform()->position();
    animation_ = gameObject()->GetComponentInChildren<AnimatorControl>();
}

// Looks again whenever the handle is empty, so an animator missing at Start is picked up later;
// callers must still expect null.
AnimatorControl* PlayerController::Animation() {
    if (!animation_) animation_ = gameObject()->GetComponentInChildren<AnimatorControl>();
    return animation_.Get();
}

// With start 0, finish 100 and current 25 this gives (100 - 75) / 100 = 0.25. The result is not
// clamped, so it passes 1 beyond the finish.
float PlayerController::Progress(float finishZ, float initialZ, float currentZ) {
    const float total = finishZ - initialZ;
    if (total == 0.0f) return 0.0f;
    const float value = (total - (finishZ - currentZ)) / total;
    return std::isfinite(value) ? value : 0.0f;
}

void PlayerController::Update() {
    if (!UIManager::IsGame()) return;
    platform::Transform* t = transform();
    t->SetPosition(t->position() + glm::vec3(0.0f, 0.0f, 1.0f) * moveSpeed * engine().time().deltaTime);
    if (AnimatorControl* a = Animation()) a->PlayerRunning();
    const float value = Progress(RoadManager::GetFinishPosition().z, initialPosition.z, t->position().z);
    if (UIManager::updateProgressBarDelegate.Count() > 0) UIManager::updateProgressBarDelegate.Invoke(value);
}

void PlayerController::StoreClickedPosition() { clickedPosition = transform()->position(); }

// With width 10, clicked x 1, drag 0.5 and coefficient 4, the target is 3, within -5..5; a squad
// at x 1 moves to 1.6.
void PlayerController::GetSlideValue(glm::vec2 slideInput) {
    const float half = std::abs(platformWidth * 0.5f);
    const float target = std::clamp(clickedPosition.x + slideInput.x * moveCoefficient, -half, half);
    platform::Transform* t = transform();
    const glm::vec3 p = t->position();
    const float x = p.x + (target - p.x) * kSteerFactor;
    t->SetPosition(VectorExtension::With(p, x));
}

}  // namespace game

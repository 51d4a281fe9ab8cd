/*
 * Moves each child of the holder part of the way toward its spiral slot on every call, so the
 * layout settles over several frames.
 */
#include "combat/SquadFormation.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace game {

void SquadFormation::Describe(platform::FieldList<SquadFormation>& f) {
    f.Add("radiusFactor", &SquadFormation::radiusFactor)
        .Add("angleFactor", &SquadFormation::angleFactor)
        .Method("FermatSpiralPlacement", &SquadFormation::FermatSpiralPlacement);
}

void SquadFormation::FermatSpiralPlacement() {
    platform::Transform& holder = *transform();
    // The count is read again on every step, as a child may leave the holder during the walk.
    for (int i = 0; i < holder.childCount(); ++i) {
        const float k = static_cast<float>(i + 1);
        // With a factor of 0.5 the first child sits at radius 0.5 and the fourth at 1.0; the
        // square root keeps the crowd evenly dense.
        const float r = radiusFactor * std::sqrt(k);
        const float theta = angleFactor * kGoldenAngleDegrees * kDegToRad * k;
        const glm::vec3 target(r * std::cos(theta), 0.0f, r * std::sin(theta));
        platform::Transform* child = holder.GetChild(i);
        const glm::vec3 current = child->localPosition();
        // Covers a tenth of the remaining way: from 0 toward 1 the calls give 0.1, then 0.19.
        child->SetLocalPosition(current + kEasePerFrame * (target - current));
    }
}

float SquadFormation::GetSquadRadius() const {
    return radiusFactor * std::sqrt(static_cast<float>(transform()->childCount()));
}

}  // namespace game

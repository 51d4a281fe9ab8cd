#pragma once
// Makes the squad look like a crowd: the characters (children of the holder object carrying this
// component) are laid out on a Fermat spiral around the holder's origin and eased toward their slots every
// frame, in every game state, so the crowd closes up by itself when members come or go.
//
// Member k (1-based, so nobody stands exactly at the origin) sits at radius radiusFactor * sqrt(k) and
// angle angleFactor * 137.5 degrees * k. The easing factor 0.1 is per frame, not per second.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class SquadFormation final : public platform::Component {
public:
    static constexpr float kGoldenAngleDegrees = 137.5f;
    static constexpr float kDegToRad = 0.017453292f;
    static constexpr float kEasePerFrame = 0.1f;

    float radiusFactor = 0.5f;  // editing range 0..1.5
    float angleFactor = 1.0f;   // editing range 0..1.5; 1 gives the golden-angle spiral

    static void Describe(platform::FieldList<SquadFormation>& f);

    void Update() override { FermatSpiralPlacement(); }

    // One easing step of every child toward its slot.
    void FermatSpiralPlacement();
    // Radius of the outermost slot: radiusFactor * sqrt(number of children).
    float GetSquadRadius() const;
};

}  // namespace game

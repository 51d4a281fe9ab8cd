#pragma once
// The squad's fire-rate clock. While the game is in the GAME state it fires one volley every `shootRate`
// seconds with `bulletsCount` bullets (1..7; anything else fires nothing). The count starts at 0 in every
// level and is replaced only by the bullet gates (and door pairs) through Shoot, which also fires one
// volley at once. The finish and the stop barrier switch this component off, which stops the clock.
//
// The interval accumulates from the previous deadline, and at most one volley is fired per frame, so after
// a long frame the timer stays negative and volleys come every frame until it has caught up.
#include <cstdint>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace game {

class ShootControl;

class BulletsHandler final : public platform::Component {
public:
    static constexpr int32_t kMinBullets = 1;
    static constexpr int32_t kMaxBullets = 7;

    float shootRate = 0.5f;
    float timer = 0.0f;          // time left until the next volley; may go negative
    int32_t bulletsCount = 0;    // bullets per volley
    platform::Handle<ShootControl> shootControl;  // found by type when the component starts

    static void Describe(platform::FieldList<BulletsHandler>& f);

    void Start() override;
    void Update() override;

    // Replaces the bullet count and fires one volley of that many bullets now (none outside 1..7).
    void Shoot(int32_t bulletCount);
};

}  // namespace game

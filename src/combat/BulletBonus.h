#pragma once
// A bullet gate: when the object named "Player" runs through it, it replaces the squad's bullet count with
// its own (10 stands for a random count of 1 to 6, shown as "?") and fires one volley at once. One use per
// gate: its collider goes off.
#include <cstdint>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Collider;
class WorldText;
}  // namespace platform

namespace game {

class BulletsHandler;

class BulletBonus final : public platform::Component {
public:
    static constexpr int32_t kRandomCount = 10;
    static constexpr int32_t kRandomMin = 1;
    static constexpr int32_t kRandomMax = 6;

    int32_t bulletCount = 1;
    platform::Handle<platform::WorldText> bonusText;
    platform::Handle<platform::Collider> col;
    int32_t addAmount = 1;  // what the gate granted at its last use
    platform::Handle<BulletsHandler> bulletsHandler;

    static void Describe(platform::FieldList<BulletBonus>& f);

    void Start() override;
    void OnContact(const platform::Contact& contact) override;

private:
    bool used_ = false;
};

}  // namespace game

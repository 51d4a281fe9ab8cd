#pragma once
// The bullet's damage: on every contact it hands `damage` to the first health component of the object it
// hit, in a fixed order of kinds, and asks for a light haptic tap when the target is an enemy (killing or
// not). It never removes the bullet; ProjectileMover does that on the same contact.
//
// `damage` is the stored bullet damage at the moment the bullet is created, so an upgrade bought during a
// run affects only the bullets fired after it.
#include <cstdint>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace platform {
class GameObject;
}

namespace game {

class Damage final : public platform::Component {
public:
    int32_t damage = 1;

    static void Describe(platform::FieldList<Damage>& f) { f.Add("damage", &Damage::damage); }

    void Awake() override;
    void OnContact(const platform::Contact& contact) override;

    // Serves the first health kind present on `target`; returns whether one was (and whether it is an
    // enemy in *enemy). Shared by every damage source so that all of them honour the same order.
    static bool ApplyTo(platform::GameObject& target, int32_t damage, bool* enemy = nullptr);
};

}  // namespace game

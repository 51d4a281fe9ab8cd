#pragma once
// A bonus door pair: two doors side by side, each labelled with a signed amount (+3, -2), fixed in the
// scene or drawn when the scene starts. When the object named "Player" passes through one of them, that
// door's amount is added to the squad's bullet count, kept within 1..7, and the squad fires one volley of
// the new count at once, as after a bullet gate. The pair works once: both colliders go off.
//
// The door with its centre at a world x above 0 is the right one; at 0 or below, the left one. A squad
// that overlaps both doors gets the one whose centre is nearest its own centre. The door
// colliders may sit on the pair's own object or on child objects; a child door passes its contacts up
// through a DoorSide component that the pair adds to it when it starts.
#include <cstdint>
#include <vector>

#include "combat/Bonus.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class Collider;
class WorldText;
}  // namespace platform

namespace game {

class Door final : public platform::Component {
public:
    bool randomBonuses = false;
    Bonus rightBonus{BonusType::Add, 1};
    Bonus leftBonus{BonusType::Minus, -1};
    std::vector<platform::Handle<platform::Collider>> doorsColliders;
    platform::Handle<platform::WorldText> rightDoorText;
    platform::Handle<platform::WorldText> leftDoorText;

    static void Describe(platform::FieldList<Door>& f);

    void Start() override;
    void OnContact(const platform::Contact& contact) override;

    // Switches both doors off (the pair is used) and returns the amount of the door that was touched.
    int32_t GetBulletAmountToAdd(platform::Collider* collidedDoor);
    // A contact on one of the door colliders (from this object or from a child door).
    void DoorContact(const platform::Contact& contact);

private:
    bool IsDoorCollider(const platform::Collider* c) const;
    // The door whose centre is nearest the world x (the touched one on a tie).
    platform::Collider* DoorUnder(float x, platform::Collider* touched) const;
    bool used_ = false;
};

// Passes the contacts of a child door object to its pair.
class DoorSide final : public platform::Component {
public:
    platform::Handle<Door> door;
    static void Describe(platform::FieldList<DoorSide>& f) { f.Add("door", &DoorSide::door); }
    void OnContact(const platform::Contact& contact) override {
        if (Door* d = door.Get()) d->DoorContact(contact);
    }
};

}  // namespace game

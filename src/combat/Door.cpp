/*
 * Runs a pair of doors of which one bonus is granted. Start settles both bonuses, labels them and
 * links door colliders on other objects back to this component. A contact then goes through
 * DoorContact, which picks the door in front of the squad, switches both doors off, and sends the
 * new bullet count to BulletsHandler::Shoot.
 */
#include "combat/Door.h"

#include <algorithm>
#include <cmath>

#include "combat/BonusUtils.h"
#include "combat/BulletsHandler.h"
#include "core/GameEvents.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "platform/ui/WorldText.h"

namespace game {

void Door::Describe(platform::FieldList<Door>& f) {
    f.Add("randomBonuses", &Door::randomBonuses)
        .Add("rightBonus", &Door::rightBonus)
        .Add("leftBonus", &Door::leftBonus)
        .Add("doorsColliders", &Door::doorsColliders)
        .Add("rightDoorText", &Door::rightDoorText)
        .Add("leftDoorText", &Door::leftDoorText);
}

void Door::Start() {
    if (randomBonuses) {
        // Right is drawn before left; the order decides which door gets which bonus for a given
        // seed.
        rightBonus = BonusUtils::GetRandomBonus(engine().random());
        leftBonus = BonusUtils::GetRandomBonus(engine().random());
    }
    if (platform::WorldText* t = rightDoorText.Get()) t->text = BonusUtils::GetBonusString(rightBonus);
    if (platform::WorldText* t = leftDoorText.Get()) t->text = BonusUtils::GetBonusString(leftBonus);
    for (const auto& h : doorsColliders) {
        platform::Collider* c = h.Get();
        // A collider on this very object already reports to Door::OnContact, so it needs no
        // DoorSide.
        if (!c || c->gameObject() == gameObject()) continue;
        DoorSide* side = c->gameObject()->GetComponent<DoorSide>();
        if (!side) side = c->gameObject()->AddComponent<DoorSide>();
        side->door = this;
    }
}

bool Door::IsDoorCollider(const platform::Collider* c) const {
    return c && std::any_of(doorsColliders.begin(), doorsColliders.end(),
                            [c](const platform::Handle<platform::Collider>& h) { return h.Get() == c; });
}

void Door::OnContact(const platform::Contact& contact) { DoorContact(contact); }

namespace {
// World x of the collider's centre, with its local offset included, so two doors on one object
// still get different values.
float CentreX(const platform::Collider& c) { return c.transform()->TransformPoint(c.center).x; }
}  // namespace

platform::Collider* Door::DoorUnder(float x, platform::Collider* touched) const {
    // A squad wider than the gap between the doors touches both; the door its centre is in front of
    // counts, whichever of the two contacts arrives first.
    platform::Collider* best = touched;
    // Example: the squad at x = -0.5 touches the door at 2 first, distance 2.5; the other door at
    // -2 is only 1.5 away and wins. On a tie the touched door stays, as the comparison below is
    // strict.
    float bestDistance = touched ? std::abs(CentreX(*touched) - x) : 0.0f;
    for (const auto& h : doorsColliders) {
        platform::Collider* c = h.Get();
        if (!c || c == touched) continue;
        const float d = std::abs(CentreX(*c) - x);
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void Door::DoorContact(const platform::Contact& contact) {
    if (used_ || !contact.other || contact.other->name != "Player" || contact.other->destroying()) return;
    // Checked before used_ is set, so touching some other collider does not spend the doors.
    if (!IsDoorCollider(contact.thisCollider)) return;
    used_ = true;
    // DoorUnder, the inner call, chooses the door first; the outer call then switches off all door
    // colliders and returns the chosen bonus.
    const int32_t amount =
        GetBulletAmountToAdd(DoorUnder(contact.other->transform().position().x, contact.thisCollider));
    BulletsHandler* bh = contact.other->GetComponent<BulletsHandler>();
    if (!bh) bh = engine().scene().FindObjectOfType<BulletsHandler>(true);
    if (bh) {
        // The bonus changes the current count, unlike a bullet gate, which replaces it. 2 bullets
        // with -5 give -3, raised to 1; 5 with +4 give 9, cut to 7. The squad therefore never
        // leaves a door pair without bullets.
        const int32_t count =
            std::clamp(WrapAdd(bh->bulletsCount, amount), BulletsHandler::kMinBullets, BulletsHandler::kMaxBullets);
        bh->Shoot(count);
    }
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play("Bonus");
    GameEvents::Count("gates_passed");
}

int32_t Door::GetBulletAmountToAdd(platform::Collider* collidedDoor) {
    for (const auto& h : doorsColliders)
        if (platform::Collider* c = h.Get()) c->SetEnabled(false);
    // The door's centre in the world: the collider's offset counts, for both doors on one object.
    const float x = collidedDoor ? collidedDoor->transform()->TransformPoint(collidedDoor->center).x : 0.0f;
    // The side is read from the world position, so the pair has to stand on either side of x = 0.
    // A centre at exactly 0, or no door at all, takes the left bonus.
    return BonusUtils::GetBulletAmountToAdd(x > 0.0f ? rightBonus : leftBonus);
}

}  // namespace game

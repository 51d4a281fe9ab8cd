/*
 * Start resolves the references and writes the label; the first valid contact then spends the
 * gate. That contact fixes the bullet count and passes it to BulletsHandler::Shoot, which both
 * stores it and fires.
 */
#include "combat/BulletBonus.h"

#include <string>

#include "combat/BulletsHandler.h"
#include "core/GameEvents.h"
#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Scene.h"
#include "platform/time/Random.h"
#include "platform/ui/WorldText.h"

namespace game {

void BulletBonus::Describe(platform::FieldList<BulletBonus>& f) {
    f.Add("bulletCount", &BulletBonus::bulletCount)
        .Add("bonusText", &BulletBonus::bonusText)
        .Add("col", &BulletBonus::col)
        .Add("addAmount", &BulletBonus::addAmount)
        .Add("bulletsHandler", &BulletBonus::bulletsHandler);
}

void BulletBonus::Start() {
    // A collider or handler set in the scene stays in use when the lookup finds none.
    if (auto* c = GetComponent<platform::Collider>()) col = c;
    if (auto* bh = engine().scene().FindObjectOfType<BulletsHandler>()) bulletsHandler = bh;
    if (platform::WorldText* label = bonusText.Get())
        label->text = bulletCount == kRandomCount ? "?" : std::to_string(bulletCount);
}

void BulletBonus::OnContact(const platform::Contact& contact) {
    // The name, not the tag: only the squad object itself opens a gate.
    // A squad destroyed earlier in this step (touched by an enemy) opens nothing.
    if (used_ || !contact.other || contact.other->name != "Player" || contact.other->destroying()) return;
    // Set before the rest, so a second contact in the same step cannot grant another volley even
    // if it was already queued when the collider went off.
    used_ = true;
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play("Bonus");
    if (platform::Collider* c = col.Get()) c->SetEnabled(false);
    // The +1 makes 6 reachable, as the upper bound is exclusive. The draw waits for the contact,
    // so gates that are never touched take nothing from the generator.
    const int32_t n = bulletCount == kRandomCount ? engine().random().Range(kRandomMin, kRandomMax + 1) : bulletCount;
    addAmount = n;
    BulletsHandler* bh = bulletsHandler.Get();
    if (!bh) bh = contact.other->GetComponent<BulletsHandler>();
    if (bh) bh->Shoot(n);
    GameEvents::Count("gates_passed");
}

}  // namespace game

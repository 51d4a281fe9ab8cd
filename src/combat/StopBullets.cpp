/*
 * Disables the BulletsHandler of a touching object tagged "Player", and plays the crowd sound on
 * request.
 */
#include "combat/StopBullets.h"

#include "combat/BulletsHandler.h"
#include "meta/Audio_Manager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"

namespace game {

void StopBullets::OnContact(const platform::Contact& contact) {
    if (!contact.other || !contact.other->CompareTag("Player")) return;
    if (BulletsHandler* bh = contact.other->GetComponent<BulletsHandler>()) bh->SetEnabled(false);
    // Switching off the barrier's own box keeps that collider from reporting the squad again.
    if (platform::BoxCollider* box = GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
}

void StopBullets::PlaySounds() {
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play("Crowd");
}

}  // namespace game

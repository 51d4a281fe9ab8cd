/*
 * Waits for a contact with an object tagged "Player", latches opened_, starts the movements
 * through Open and then switches off the colliders on its own object. Open skips a wing, bar or
 * audio manager that is missing, and the gate still counts as opened. Angles, durations and eases
 * come from the fields listed in Describe.
 */
#include "combat/FinishDoor.h"

#include <vector>

#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void FinishDoor::Describe(platform::FieldList<FinishDoor>& f) {
    f.Add("leftDoorRotation", &FinishDoor::leftDoorRotation)
        .Add("rightDoorRotation", &FinishDoor::rightDoorRotation)
        .Add("rotationTime", &FinishDoor::rotationTime)
        .Add("easeType", &FinishDoor::easeType)
        .Add("doorSound", &FinishDoor::doorSound)
        .Add("triggerMove", &FinishDoor::triggerMove)
        .Add("moveTime", &FinishDoor::moveTime)
        .Add("moveEaseType", &FinishDoor::moveEaseType)
        .Add("leftDoor", &FinishDoor::leftDoor)
        .Add("rightDoor", &FinishDoor::rightDoor)
        .Add("redTrigger", &FinishDoor::redTrigger);
}

void FinishDoor::OnContact(const platform::Contact& contact) {
    if (opened_ || !contact.other || !contact.other->CompareTag("Player")) return;
    // Latched before Open, so another contact arriving before the colliders are off cannot restart
    // the tweens or the sound.
    opened_ = true;
    Open();
    std::vector<platform::Collider*> colliders;
    // Colliders are collected first and disabled in a second loop, so SetEnabled is not called
    // while the component list is being walked. The cast matches every type derived from Collider,
    // so an object with several loses them all.
    for (const auto& c : gameObject()->components())
        if (auto* col = dynamic_cast<platform::Collider*>(c.get())) colliders.push_back(col);
    for (platform::Collider* col : colliders) col->SetEnabled(false);
}

void FinishDoor::Open() {
    platform::TweenSystem& tweens = engine().tweens();
    if (platform::GameObject* left = leftDoor.Get())
        tweens.RotateTo(left, leftDoorRotation, rotationTime).SetEase(easeType);
    if (platform::GameObject* right = rightDoor.Get())
        tweens.RotateTo(right, rightDoorRotation, rotationTime).SetEase(easeType);
    if (platform::GameObject* bar = redTrigger.Get())
        tweens.MoveLocalY(bar, triggerMove, moveTime).SetEase(moveEaseType);
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play(doorSound);
}

}  // namespace game

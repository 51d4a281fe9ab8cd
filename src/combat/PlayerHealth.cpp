/*
 * Ends the run at the squad's first enemy contact, provided the game is running and the finish has
 * not been reached.
 */
#include "combat/PlayerHealth.h"

#include "core/PlayerDetection.h"
#include "core/UIManager.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/MineSDKManager.h"

namespace game {

void PlayerHealth::OnContact(const platform::Contact& contact) {
    if (!contact.other || !contact.other->CompareTag("Enemies")) return;
    if (dead || !UIManager::IsGame() || PlayerDetection::IsFinished()) return;
    // Latched before the calls below, so another contact reaching this component gets no further
    // than the check above.
    dead = true;
    MineSDKManager::Instance().Shock(HapticKind::HeavyImpact);
    gameObject()->scene().Destroy(gameObject());
    UIManager::setGameoverDelegate.Invoke();
}

}  // namespace game

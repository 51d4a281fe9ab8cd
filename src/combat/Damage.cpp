/*
 * Routes a bullet's hit to whichever health component the struck object has. OnContact passes the
 * amount to ApplyTo, which walks a table of kinds and stops at the first that serves it; the kind
 * also decides whether a haptic tap follows.
 */
#include "combat/Damage.h"

#include "combat/BigEnemyHealth.h"
#include "combat/EnemyHealth.h"
#include "combat/FlyingEnemyHealth.h"
#include "combat/ItemHealth.h"
#include "core/ProgressStore.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "sdk/MineSDKManager.h"

namespace game {

namespace {

struct HealthKind {
    bool (*serve)(platform::GameObject& target, int32_t damage);
    bool enemy;  // a hit on it gives haptic feedback
};

// The method is a template argument because the health classes name it differently, TakeDamage or
// TakeItemDamage; each instance still fits the one function pointer type in the table.
template <class H, void (H::*Take)(int32_t)>
bool Serve(platform::GameObject& target, int32_t damage) {
    H* h = target.GetComponent<H>();
    if (!h) return false;
    (h->*Take)(damage);
    // True means the component was present, not that it lost points: a boss already dead ignores
    // the hit and still counts as served.
    return true;
}

// The order in which a bullet looks for a health component; only the first one present is served.
constexpr HealthKind kHealthKinds[] = {
    {&Serve<EnemyHealth, &EnemyHealth::TakeDamage>, true},
    {&Serve<BigEnemyHealth, &BigEnemyHealth::TakeDamage>, true},
    {&Serve<ItemHealth, &ItemHealth::TakeItemDamage>, false},
    {&Serve<FlyingEnemyHealth, &FlyingEnemyHealth::TakeItemDamage>, true},
};

}  // namespace

void Damage::Awake() { damage = ProgressStore::GetBulletDamage(); }

bool Damage::ApplyTo(platform::GameObject& target, int32_t amount, bool* enemy) {
    for (const HealthKind& kind : kHealthKinds) {
        if (kind.serve(target, amount)) {
            // Written only when a kind was served, so callers set their flag to false beforehand.
            if (enemy) *enemy = kind.enemy;
            return true;
        }
    }
    return false;
}

void Damage::OnContact(const platform::Contact& contact) {
    if (!contact.other) return;
    bool enemy = false;
    if (ApplyTo(*contact.other, damage, &enemy) && enemy) MineSDKManager::Instance().Shock(HapticKind::Success);
}

}  // namespace game

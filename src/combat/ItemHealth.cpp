/*
 * Counts a destructible item's hit points down and runs its break sequence a single time. Awake
 * fixes the reward from the starting health and looks up the two scene objects that the payment is
 * handed; Update mirrors the health onto the label. TakeItemDamage does the rest: the dead flag it
 * sets shuts off both itself and Update, and the object lingers without its meshes until the
 * scheduled removal.
 */
#include "combat/ItemHealth.h"

#include <string>

#include "combat/CoinReward.h"
#include "combat/TimedRemoval.h"
#include "core/GameEvents.h"
#include "core/WrapMath.h"
#include "meta/Audio_Manager.h"
#include "meta/CoinPanel.h"
#include "meta/LevelDone.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/WorldText.h"

namespace game {

void ItemHealth::Describe(platform::FieldList<ItemHealth>& f) {
    f.Add("health", &ItemHealth::health)
        .Add("coins", &ItemHealth::coins)
        .Add("textBonus", &ItemHealth::textBonus)
        .Add("explosionSound", &ItemHealth::explosionSound)
        .Add("healthText", &ItemHealth::healthText)
        .Add("explodeParticle", &ItemHealth::explodeParticle)
        .Add("rend", &ItemHealth::rend)
        .Add("levelDone", &ItemHealth::levelDone)
        .Add("coinPanel", &ItemHealth::coinPanel);
}

void ItemHealth::Awake() {
    // 10 hit points give 2 coins, 14 also give 2, and 4 give none. This has to run before any
    // damage, because health is counted down in place.
    coins = health / kHealthPerCoin;  // truncates toward zero
    platform::Scene& scene = engine().scene();
    coinPanel = scene.FindObjectOfType<CoinPanel>();
    levelDone = scene.FindObjectOfType<LevelDone>();
}

void ItemHealth::Update() {
    // A broken item's label is already hidden; it never shows the value at or below 0.
    if (dead) return;
    if (platform::WorldText* label = healthText.Get()) label->text = std::to_string(health);
}

void ItemHealth::TakeItemDamage(int32_t damage) {
    if (dead) return;
    health = WrapSub(health, damage);
    if (health > 0) return;
    // Set ahead of the side effects below, so a further hit during the remaining half second
    // returns early and cannot pay the coins twice.
    dead = true;

    DisableOwnColliders(*gameObject());
    if (platform::WorldText* label = healthText.Get()) label->SetEnabled(false);
    CoinReward::Pay(levelDone, coinPanel, coins, textBonus, transform()->position());
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play(explosionSound);
    // The item goes in half a second; its explosion plays out on its own.
    TimedRemoval::PlayDetached(explodeParticle.Get());
    for (const auto& r : rend)
        if (platform::MeshRenderer* m = r.Get()) m->SetEnabled(false);
    GameEvents::Count("items_broken");

    engine().scheduler().Invoke(this, kRemoveDelay, [this] { engine().scene().Destroy(gameObject()); });
}

}  // namespace game

/*
 * Enters the combat components into the shared type registry, each under a text name equal to its
 * class name. A new combat component needs its include above and a line in the function below.
 * Helpers made only of static functions, such as BonusUtils and CoinReward, and plain values such
 * as Bonus are not components and have no entry.
 */
#include "combat/CombatTypes.h"

#include "combat/BigEnemy.h"
#include "combat/BigEnemyHealth.h"
#include "combat/BulletBonus.h"
#include "combat/BulletsHandler.h"
#include "combat/Damage.h"
#include "combat/Door.h"
#include "combat/Enemy.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemySpwaner.h"
#include "combat/FinishDoor.h"
#include "combat/FinishLine.h"
#include "combat/FlyEnemySpawn.h"
#include "combat/FlyingAnimations.h"
#include "combat/FlyingEnemyHealth.h"
#include "combat/FlyingHealthBar.h"
#include "combat/FlytingEnemySlector.h"
#include "combat/HealthBar.h"
#include "combat/ItemHealth.h"
#include "combat/PlayerHealth.h"
#include "combat/ProjectileMover.h"
#include "combat/ShootControl.h"
#include "combat/SquadFormation.h"
#include "combat/StopBullets.h"
#include "combat/TextBonus.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void RegisterCombatTypes() {
    // Held by reference, so the entries land in the shared registry and not in a local copy.
    auto& r = platform::TypeRegistry::Get();
    r.Register<SquadFormation>("SquadFormation");
    r.Register<BulletsHandler>("BulletsHandler");
    r.Register<ShootControl>("ShootControl");
    r.Register<Damage>("Damage");
    r.Register<ProjectileMover>("ProjectileMover");
    r.Register<Enemy>("Enemy");
    // The text is the key the registry holds the class under, so unusual spellings, here and in
    // FlytingEnemySlector, must stay the same wherever the name is used as text.
    r.Register<EnemySpwaner>("EnemySpwaner");
    r.Register<EnemyHealth>("EnemyHealth");
    r.Register<BigEnemy>("BigEnemy");
    r.Register<BigEnemyHealth>("BigEnemyHealth");
    r.Register<HealthBar>("HealthBar");
    r.Register<FlyEnemySpawn>("FlyEnemySpawn");
    r.Register<FlyingAnimations>("FlyingAnimations");
    r.Register<FlyingEnemyHealth>("FlyingEnemyHealth");
    r.Register<FlyingHealthBar>("FlyingHealthBar");
    r.Register<FlytingEnemySlector>("FlytingEnemySlector");
    r.Register<ItemHealth>("ItemHealth");
    r.Register<BulletBonus>("BulletBonus");
    r.Register<Door>("Door");
    // Has its own entry beside Door, although Door::Start also adds this component in code to door
    // objects that lack it.
    r.Register<DoorSide>("DoorSide");
    r.Register<StopBullets>("StopBullets");
    r.Register<TextBonus>("TextBonus");
    r.Register<PlayerHealth>("PlayerHealth");
    r.Register<FinishDoor>("FinishDoor");
    r.Register<FinishLine>("FinishLine");
}

}  // namespace game

/*
 * Checks that the combat components can be driven from data. A document goes through AddDocument,
 * which parses it, and then Instantiate, which builds the object tree; the first test reads typed
 * fields back from that tree and runs it for two frames. The second stops at the parse, where a
 * wrong enum name must yield no document at all. The last test needs no engine: it registers the
 * game types and looks methods up by their text names.
 */
#include <gtest/gtest.h>

#include "combat/BulletBonus.h"
#include "combat/Door.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemySpwaner.h"
#include "combat/FinishDoor.h"
#include "combat/ProjectileMover.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

// Every combat component as a scene author writes it, with its fields by their code names.
constexpr const char* kEverything = R"({"objects": [{"name": "Root", "components": [
    {"type": "SquadFormation", "radiusFactor": 0.4, "angleFactor": 1.2},
    {"type": "BulletsHandler", "shootRate": 0.25, "timer": 0, "bulletsCount": 0},
    {"type": "ShootControl", "bulletSound": "Shot", "shootVFX": "bullet", "bulletParent": "@Parts"},
    {"type": "EnemySpwaner", "spwanCount": 2, "indexCount": 0, "enemyParent": "@Parts", "enemies":
        ["bullet", "bullet", "bullet", "bullet", "bullet"]},
    {"type": "Door", "randomBonuses": false, "rightBonus": {"bonusType": "Add", "value": 4},
     "leftBonus": {"bonusType": "Minus", "value": -2}, "doorsColliders": ["@Parts"],
     "rightDoorText": "@Label", "leftDoorText": "@Label"},
    {"type": "StopBullets"},
    {"type": "PlayerHealth", "targeted": false},
    {"type": "FinishDoor", "leftDoorRotation": [0, -90, 0], "rightDoorRotation": [0, 90, 0],
     "rotationTime": 0.6, "easeType": "OutBack", "doorSound": "Door", "triggerMove": -1, "moveTime": 0.3,
     "moveEaseType": "Linear", "leftDoor": "@Parts", "rightDoor": "@Parts", "redTrigger": "@Parts"},
    {"type": "FinishLine", "confettis": ["@Parts"], "col": "@Parts"}],
  "children": [
    {"name": "Parts", "components": [{"type": "BoxCollider"}, {"type": "ParticleSystem", "playOnAwake": false},
                                     {"type": "MeshRenderer"}, {"type": "Animator"}]},
    {"name": "Label", "components": [{"type": "WorldText"}]},
    {"name": "Enemy", "components": [
        {"type": "Enemy", "moveSpeed": 4, "attackRange": 12, "animator": "@Parts", "distanceToTarget": 1},
        {"type": "EnemyHealth", "health": 15, "coins": 3, "textBonus": "popup", "scaleOnDeath": [0, 0, 0],
         "scaleTime": 0.3, "rend": ["@Parts"], "animator": "@Parts"}]},
    {"name": "Item", "components": [
        {"type": "ItemHealth", "health": 20, "coins": 0, "textBonus": "popup", "explosionSound": "Boom",
         "healthText": "@Label", "explodeParticle": "@Parts", "rend": ["@Parts"]}]},
    {"name": "Gate", "components": [
        {"type": "BulletBonus", "bulletCount": 10, "bonusText": "@Label", "col": "@Parts", "addAmount": 1}]},
    {"name": "Bullet", "components": [
        {"type": "ProjectileMover", "speed": 20, "hitOffset": 0.1, "destroyRange": 40,
         "UseFirePointRotation": true, "rotationOffset": [0, 0, 0], "hit": "hit_fx", "flash": "hit_fx",
         "Detached": ["@Parts"], "rb": null, "distanceFromPlayer": 1, "player": null},
        {"type": "Damage", "damage": 2}]},
    {"name": "Popup", "components": [
        {"type": "TextBonus", "coinText": "@Label", "scaleFactor": [1, 1, 1], "scaleTime": 0.2,
         "ease": "OutBack", "positionOnY": 1, "posTime": 0.5, "scale2Factor": [0, 0, 0], "scale2Time": 0.3,
         "ease2": "InBack"}]}]}]})";

class CombatDataTest : public CombatFixture {};

TEST_F(CombatDataTest, EveryCombatComponentLoadsFromADocument) {
    // AddDocument reports failure by returning null and leaving the reason in lastError. The
    // assertion has to stop the test here, because doc is dereferenced by Instantiate two lines
    // on.
    const platform::TemplateDoc* doc = engine->assets().AddDocument("templates/everything.json", kEverything);
    ASSERT_NE(doc, nullptr) << engine->assets().lastError();
    platform::GameObject* root = engine->assets().Instantiate(*doc, scene(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(root, nullptr);
    auto* door = root->GetComponent<Door>();
    EXPECT_EQ(door->rightBonus, Bonus(BonusType::Add, 4));
    // The value keeps the sign written in the document: Minus with -2 stays -2, so the kind of
    // bonus is not folded into the number while loading.
    EXPECT_EQ(door->leftBonus, Bonus(BonusType::Minus, -2));
    EXPECT_EQ(root->GetComponent<FinishDoor>()->easeType, platform::Ease::OutBack);
    EXPECT_EQ(root->GetComponent<EnemySpwaner>()->enemies.size(), 5u);
    // The gate, the enemy and the projectile are children of Root, so they are reached with
    // GetComponentInChildren, while the components above sit on Root itself.
    auto* gate = root->GetComponentInChildren<BulletBonus>();
    EXPECT_EQ(gate->bulletCount, 10);
    EXPECT_EQ(root->GetComponentInChildren<EnemyHealth>()->health, 15);  // no stored growth yet
    EXPECT_EQ(root->GetComponentInChildren<ProjectileMover>()->Detached.size(), 1u);
    // Nothing is asserted after these frames. They give the loaded components a chance to run
    // together, so a reference the document wired wrongly can show up as a crash here instead of
    // in a scene.
    Frames(2);
}

// "Add" and "Minus" load in the test above, while "Plus" is no known bonus name. The whole
// document is refused instead of the field quietly falling back to a default.
TEST_F(CombatDataTest, BadFieldValuesAreRejectedWithTheirPlace) {
    const platform::TemplateDoc* doc = engine->assets().AddDocument("templates/bad_door.json",
        R"({"objects": [{"name": "D", "components": [{"type": "Door", "rightBonus": {"bonusType": "Plus"}}]}]})");
    EXPECT_EQ(doc, nullptr);
    // Looking just for the field name leaves the wording of the message free to change, yet still
    // demands that a scene author can find the bad entry.
    EXPECT_NE(engine->assets().lastError().find("bonusType"), std::string::npos) << engine->assets().lastError();
}

TEST(CombatTypesTest, ParameterlessOperationsAreCallableByName) {
    // Has to come before any Find: this is a plain TEST without the fixture, so it fills the
    // registry itself.
    RegisterGameTypes();
    struct Case {
        const char* type;
        const char* method;
    };
    // These strings must match the registered names letter for letter, unusual spellings included,
    // since the lookup is by text and the compiler can't catch a mismatch.
    const Case cases[] = {
        {"ShootControl", "SpwanningBulletsSingle"}, {"ShootControl", "SpwanBulletsDouble"},
        {"ShootControl", "SpwanBulletsTripple"},    {"ShootControl", "SpwanBulletsFour"},
        {"ShootControl", "SpwanBulletsFive"},       {"ShootControl", "SpwanBulletsSix"},
        {"ShootControl", "SpwanBulletsSeven"},      {"FinishLine", "PlayConfettiParticles"},
        {"StopBullets", "PlaySounds"},              {"EnemyHealth", "ScaleAnimation"},
        {"EnemyHealth", "ShowOff"},                 {"TextBonus", "DestroyAnimation"},
        {"Enemy", "EnemyIdle"},                     {"SquadFormation", "FermatSpiralPlacement"},
        {"PlayerHealth", "SetAsTarget"},
    };
    for (const Case& c : cases) {
        const platform::TypeInfo* t = platform::TypeRegistry::Get().Find(c.type);
        // A missing type ends the test because t is dereferenced next. A missing method is a plain
        // expectation, so the remaining rows are still checked and one run lists every absent
        // name.
        ASSERT_NE(t, nullptr) << c.type;
        // Presence is all that is tested; no method is called, so no instance is needed.
        EXPECT_TRUE(t->methods.count(c.method)) << c.type << "." << c.method;
    }
}

}  // namespace
}  // namespace game

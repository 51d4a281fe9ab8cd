/*
 * Exercises enemies from spawning to death: hit points and rewards, the charge at the squad, and
 * the spawner that creates them. Enemies come from JSON templates, and stored progress values are
 * set before spawning because hit points and the theme are taken from the store. Some tests call
 * TakeDamage directly to control the exact number, while others fire real bullets so that the
 * physics delivers the hits. Movement tests depend on order: the squad exists first, the enemy
 * gets one frame in the menu to find it, and then the game state is switched to GAME.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/Enemy.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemySpwaner.h"
#include "combat/TextBonus.h"
#include "core/GameEvents.h"
#include "core/ProgressStore.h"
#include "platform/log/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/WorldText.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

// No health is given, so the component's default of 10 applies and the sums below start from it.
// The attack range of 0.1 keeps enemies still unless a test widens it, and moveSpeed 6 makes one
// frame's step 0.1 units.
constexpr const char* kEnemyTemplate = R"({"objects": [{"name": "Enemy", "tag": "Enemies", "layer": "Enemies",
    "components": [
      {"type": "BoxCollider", "size": [4, 2, 0.5]},
      {"type": "Enemy", "moveSpeed": 6, "attackRange": 0.1, "animator": "@Model"},
      {"type": "EnemyHealth", "coins": 5, "textBonus": "popup", "scaleOnDeath": [0.1, 0.1, 0.1],
       "scaleTime": 0.2, "rend": ["@Model"]}],
    "children": [{"name": "Model", "components": [{"type": "MeshRenderer"}, {"type": "Animator"}]}]}]})";

class EnemyTest : public CombatFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first: it provides the engine and registers the "popup"
        // template that the enemy template names.
        CombatFixture::SetUp();
        ASSERT_NE(engine->assets().AddDocument("templates/enemy.json", kEnemyTemplate), nullptr)
            << engine->assets().lastError();
        AddAudio({"EnemyDead", kShotSound});
    }
    platform::GameObject* SpawnEnemy(const glm::vec3& at, platform::Transform* parent = nullptr,
                                     const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        return engine->assets().Instantiate(*Ref("enemy").doc, scene(), at, rot, parent);
    }
    int Popups(const std::string& text) {
        int n = 0;
        // Matches on the text, so a popup showing a different amount is not counted. The null
        // check skips a TextBonus whose text reference is not set.
        for (auto* tb : scene().FindObjectsOfType<TextBonus>()) n += tb->coinText && tb->coinText->text == text;
        return n;
    }
};

// Tests the boundary at zero. Default 10 plus stored 20 gives 30 hit points: 29 damage leaves 1
// and the enemy lives, 30 leaves 0 and it dies, 31 leaves -1 and it dies.
TEST_F(EnemyTest, HitPointsIncludeTheStoredGrowthAndOnlyAPositiveRestSurvives) {
    store().SetInt("ENEMYHEALTHPOINTKEY", 20);
    struct Case {
        int32_t damage;
        bool dies;
    };
    for (const Case c : {Case{29, false}, Case{30, true}, Case{31, true}}) {
        platform::GameObject* e = SpawnEnemy({0, 0, 50});
        auto* h = e->GetComponent<EnemyHealth>();
        // Read straight after spawning with no frame in between, so the stored growth is already
        // added during instantiation.
        EXPECT_EQ(h->health, 30);
        h->TakeDamage(c.damage);
        EXPECT_EQ(h->dead, c.dies) << c.damage;
        EXPECT_EQ(h->health, 30 - c.damage);
        scene().Destroy(e);
        Frames(1);
    }
}

TEST_F(EnemyTest, HitPointArithmeticWrapsInsteadOfOverflowing) {
    store().SetInt("ENEMYHEALTHPOINTKEY", INT32_MAX);  // 10 + max wraps to a large negative value
    auto* h = SpawnEnemy({0, 0, 50})->GetComponent<EnemyHealth>();
    // 10 + INT32_MAX is 2^31 + 9; taking away 2^32 gives -2^31 + 9, which is INT32_MIN + 9.
    EXPECT_EQ(h->health, INT32_MIN + 9);
    // The growth is added at spawn, so clearing the key gives the second enemy plain hit points
    // and leaves the first one alone.
    store().SetInt("ENEMYHEALTHPOINTKEY", 0);
    auto* h2 = SpawnEnemy({0, 0, 60})->GetComponent<EnemyHealth>();
    h2->health = INT32_MIN + 1;
    h2->TakeDamage(2);  // wraps to the top: still standing
    // INT32_MIN + 1 - 2 lies one below the smallest value and becomes INT32_MAX. Death is decided
    // on the wrapped result, which is positive, so the enemy survives.
    EXPECT_EQ(h2->health, INT32_MAX);
    EXPECT_FALSE(h2->dead);
}

TEST_F(EnemyTest, RepeatedLethalHitsInOneStepRunTheDeathOnce) {
    AddRewardScreen();
    platform::GameObject* e = SpawnEnemy({2, 0, 8});
    Frames(1);
    auto* h = e->GetComponent<EnemyHealth>();
    // The raw pointer e says nothing about the object's lifetime. The handle turns false once the
    // object is destroyed, which the last checks rely on.
    platform::Handle<platform::GameObject> enemy = e;
    // Seven bullets of one volley reach it in the same step.
    for (int i = 0; i < 7; ++i) h->TakeDamage(10);

    // No frame has passed since the hits, so everything checked from here to the popup happens
    // inside TakeDamage. The first hit takes 10 to 0 and runs the death; the other six must add
    // nothing.
    EXPECT_TRUE(h->dead);
    EXPECT_FALSE(e->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(e->GetComponent<Enemy>()->enabled());
    EXPECT_TRUE(e->GetComponentInChildren<platform::Animator>()->GetBool("Dead"));
    // The reward lands in three places: the level total, the overall total and the stored
    // progress. Each must show 5; paying out for all seven hits would give 35.
    EXPECT_EQ(LevelDone::LEVELCOINS, 5);
    EXPECT_EQ(UIManager::COINS, 5);
    EXPECT_EQ(ProgressStore::GetLevelCoins(), 5);
    EXPECT_EQ(levelDone->bonusCount, 1);
    EXPECT_EQ(Popups("+5"), 1);
    EXPECT_EQ(Plays("EnemyDead"), 1);
    EXPECT_EQ(GameEvents::Get("kills"), 1);
    EXPECT_TRUE(engine->tweens().IsTweening(Find("CoinCounter")));
    platform::GameObject* popup = scene().FindObjectOfType<TextBonus>()->gameObject();
    EXPECT_NEAR(glm::distance(popup->transform().position(), glm::vec3(2, 0, 8)), 0.0f, 1e-5f);

    // Shrinks after 1 s, hides and goes after 1.5 s.
    Seconds(0.95f);
    EXPECT_FALSE(engine->tweens().IsTweening(e));
    Seconds(0.1f);
    EXPECT_TRUE(engine->tweens().IsTweening(e));
    Seconds(0.3f);  // 1.35 s
    // The shrink starts at 1 s and lasts scaleTime, 0.2 s, so by 1.35 s the scale rests at
    // scaleOnDeath, 0.1. The object must still exist then, and be gone at 1.55 s, just past the
    // 1.5 s removal.
    EXPECT_NEAR(e->transform().localScale().x, 0.1f, 1e-4f);
    ASSERT_TRUE(enemy);
    Seconds(0.2f);
    EXPECT_FALSE(enemy);
}

TEST_F(EnemyTest, ShowOffHidesEveryRenderer) {
    platform::GameObject* e = SpawnEnemy({0, 0, 50});
    auto* h = e->GetComponent<EnemyHealth>();
    // Called by name through the registry, which also proves that the registered entry reaches the
    // real method and not just that the name exists.
    ASSERT_TRUE(platform::TypeRegistry::Get().Find("EnemyHealth")->Call(h, "ShowOff"));
    EXPECT_FALSE(e->GetComponentInChildren<platform::MeshRenderer>()->enabled());
}

// Same rule as the direct test, but with contacts delivered by the physics, so several bullets can
// report their hit before the disabled collider takes effect.
TEST_F(EnemyTest, SevenBulletsInOneStepKillOnceThroughThePhysics) {
    store().SetInt("BULLETDAMAGE", 10);
    AddRewardScreen();
    BuildSquad();
    // Centred at x = 0.9, the collider of width 4 spans -1.1 to 2.9 and covers all seven muzzles,
    // which sit from 0 to 1.8. Its front face at z = 3.75 is about 0.18 s of flight from the
    // muzzles at z = 1, well within the half second.
    SpawnEnemy({kMuzzleSpacing * 3.0f, 0, 4});
    Frames(1);
    handler->Shoot(7);
    Seconds(0.5f);
    EXPECT_EQ(GameEvents::Get("kills"), 1);
    EXPECT_EQ(LevelDone::LEVELCOINS, 5);
    EXPECT_EQ(UIManager::COINS, 5);
    EXPECT_EQ(levelDone->bonusCount, 1);
    EXPECT_EQ(Plays("EnemyDead"), 1);
    EXPECT_EQ(Popups("+5"), 1);
}

TEST_F(EnemyTest, ABulletThatStopsOnAGroupDamagesEveryEnemyItTouchesInThatStep) {
    // A group stands at one point; one bullet with a hit effect is removed on its first contact, yet
    // every member it touched in that step takes the hit.
    store().SetInt("BULLETDAMAGE", 3);
    // Replaces the template before BuildSquad, which hands the current "bullet" template to the
    // ShootControl.
    SetBullet(true);
    BuildSquad();
    std::vector<EnemyHealth*> group;
    for (int i = 0; i < 3; ++i) group.push_back(SpawnEnemy({0, 0, 4})->GetComponent<EnemyHealth>());
    Frames(1);
    handler->Shoot(1);
    Seconds(0.5f);
    ASSERT_EQ(BulletCount(), 0) << "the bullet is gone";
    // Damage 3 of 10 is deliberately not lethal: the enemies stay in the scene, so the pointers
    // collected above are still valid and the remaining 7 can be read.
    for (EnemyHealth* h : group) EXPECT_EQ(h->health, 10 - 3);
}

// Without a LevelDone or CoinPanel in the scene the coins must still be counted, because the
// totals are static and need no object. The hit also comes before the enemy's first frame.
TEST_F(EnemyTest, WorksWithoutTheLevelCompletePieces) {
    platform::GameObject* e = SpawnEnemy({0, 0, 5});
    e->GetComponent<EnemyHealth>()->TakeDamage(50);
    EXPECT_EQ(LevelDone::LEVELCOINS, 5);
    EXPECT_EQ(UIManager::COINS, 5);
    Frames(2);
}

class ChargeTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        // The squad has to exist before any enemy is spawned, since an enemy looks for it in its
        // first frame.
        BuildSquad();
        group = scene().CreateObject("Group");
        Frames(1);
    }
    Enemy* Charger(const glm::vec3& at, float range, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        platform::GameObject* e = SpawnEnemy(at, &group->transform(), rot);
        auto* enemy = e->GetComponent<Enemy>();
        // Overrides the template's 0.1 so that each test picks its own range.
        enemy->attackRange = range;
        Frames(1);  // the enemy's first frame finds the squad (still MENU: nobody moves)
        return enemy;
    }
    static float Running(Enemy* e) { return e->animator->GetFloat("Running"); }
    platform::Handle<platform::GameObject> group;
};

TEST_F(ChargeTest, InRangeItStepsTowardTheSquadFacesItAndLeavesItsGroup) {
    Enemy* e = Charger({0, 0, 10}, 20.0f);
    EXPECT_EQ(e->transform()->parent(), &group->transform());
    SetGame();
    Frames(1);
    EXPECT_NEAR(e->transform()->position().z, 10.0f - 6.0f * kFrame, 1e-4f);
    // Holds the distance measured before the step: 10, although the enemy has already moved to
    // 9.9.
    EXPECT_NEAR(e->distanceToTarget, 10.0f, 1e-4f);
    // The enemy is spawned facing +z and the squad is at the origin, so facing it means turning
    // right round to -z.
    EXPECT_NEAR(e->transform()->forward().z, -1.0f, 1e-4f);
    EXPECT_EQ(e->transform()->parent(), nullptr);
    EXPECT_EQ(Running(e), 1.0f);

    // The squad moves sideways and up: the enemy follows in three dimensions and keeps facing it.
    player->transform().SetPosition({3, 2, 0});
    Frames(1);
    // Taken from the position after the step. The step runs along the line to the squad, so the
    // direction is the same before and after it, and a dot product of 1 means exact aim.
    const glm::vec3 to = glm::normalize(glm::vec3(3, 2, 0) - e->transform()->position());
    const glm::vec3 f = e->transform()->forward();
    EXPECT_NEAR(glm::dot(f, to), 1.0f, 1e-4f);
}

TEST_F(ChargeTest, OutOfRangeItWaitsAndKeepsItsPose) {
    Enemy* e = Charger({0, 0, 10}, 20.0f);
    SetGame();
    Frames(1);
    const glm::vec3 at = e->transform()->position();
    // The first GAME frame brought the enemy to 9.9, so a range of 5 puts the squad out of reach
    // again.
    e->attackRange = 5.0f;
    Frames(10);
    EXPECT_EQ(e->transform()->position(), at);
    EXPECT_EQ(Running(e), 1.0f);  // the animator keeps its last value
}

TEST_F(ChargeTest, OutsideGameItIdlesAndDoesNotMove) {
    Enemy* e = Charger({0, 0, 10}, 20.0f);
    // One frame of charging first sets Running to 1, so the 0 expected in the menu is a real
    // change and not a starting value.
    SetGame();
    Frames(1);
    const glm::vec3 at = e->transform()->position();
    for (GameState s : {GameState::MENU, GameState::LEVELCOMPLETE, GameState::GAMEOVER}) {
        UIManager::gameState = s;
        Frames(5);
        EXPECT_EQ(e->transform()->position(), at);
        EXPECT_EQ(Running(e), 0.0f);
    }
}

TEST_F(ChargeTest, LastStepLandsOnTheSquadWithoutOvershootAndKeepsAFiniteFacing) {
    const glm::quat facing = platform::QuatFromEuler({0.0f, 30.0f, 0.0f});
    Enemy* e = Charger({0, 0, 0.05f}, 20.0f, facing);  // closer than one step (0.1)
    SetGame();
    Frames(1);
    // A full step of 0.1 from 0.05 would end at -0.05 behind the squad. The step is cut to the
    // remaining distance, so the comparison can be exact.
    EXPECT_EQ(e->transform()->position(), glm::vec3(0.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::quat q = e->transform()->rotation();
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        // The direction is worked out after the step, when nothing is left between the two: from
        // the old position the enemy would have turned to -z instead of keeping its 30 degrees.
        // The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, facing)), 1.0f, 1e-5f) << "zero distance keeps the facing";
        Frames(1);  // standing on the squad: distance 0
    }
    EXPECT_EQ(e->distanceToTarget, 0.0f);
}

TEST_F(ChargeTest, StopsWhenTheSquadIsGone) {
    Enemy* e = Charger({0, 0, 10}, 20.0f);
    SetGame();
    scene().Destroy(player.Get());
    // The squad object goes at the end of the frame, so the enemy may still take a step during it.
    // The reference position is therefore read afterwards.
    Frames(1);
    const glm::vec3 at = e->transform()->position();
    Frames(5);
    EXPECT_EQ(e->transform()->position(), at);
}

// Uses five templates that differ in name, so a spawned object tells which list entry it came
// from. Their attack range of 0 and the absence of a squad keep them where they were created.
class SpawnerTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        for (int i = 0; i < 5; ++i) {
            const std::string name = "Enemy" + std::to_string(i);
            ASSERT_NE(engine->assets().AddDocument("templates/enemy" + std::to_string(i) + ".json",
                                                   R"({"objects": [{"name": ")" + name + R"(", "components": [
                                                       {"type": "Enemy", "attackRange": 0}]}]})"),
                      nullptr);
        }
    }
    EnemySpwaner* Spawner(int32_t count, int themes = 5) {
        platform::GameObject* point = scene().CreateObject("SpawnPoint");
        point->transform().SetPositionAndRotation({5, 0, 20}, platform::QuatFromEuler({0, 180, 0}));
        auto* s = scene().CreateObject("Spawner")->AddComponent<EnemySpwaner>();
        s->spwanCount = count;
        s->enemyParent = point;
        for (int i = 0; i < themes; ++i) s->enemies.push_back(Ref("enemy" + std::to_string(i)));
        return s;
    }
    // Finds the spawn point by name, so a test that builds several spawners must remove the old
    // point before making the next.
    int Spawned() { return Find("SpawnPoint")->transform().childCount(); }
};

TEST_F(SpawnerTest, CreatesOneEnemyPerFrameOnlyInGame) {
    EnemySpwaner* s = Spawner(3);
    Frames(5);
    EXPECT_EQ(Spawned(), 0) << "the menu shows an empty spawn point";
    SetGame();
    for (int frame = 1; frame <= 5; ++frame) {
        Frames(1);
        // With a count of 3 the children number 1, 2, 3, 3, 3 over the five frames. The spawner
        // uses up spwanCount itself, which is why it ends at 0.
        EXPECT_EQ(Spawned(), std::min(frame, 3)) << frame;
    }
    EXPECT_EQ(s->spwanCount, 0);
    platform::Transform* first = Find("SpawnPoint")->transform().GetChild(0);
    EXPECT_NEAR(glm::distance(first->position(), glm::vec3(5, 0, 20)), 0.0f, 1e-5f);
    // Position and rotation come from enemyParent: its yaw of 180 degrees turns the forward axis
    // to -z.
    EXPECT_NEAR(first->forward().z, -1.0f, 1e-5f);
}

TEST_F(SpawnerTest, ThemeIndexPicksTheTemplateAndAnOutOfRangeIndexReadsZero) {
    struct Case {
        int32_t stored;
        const char* expected;
    };
    for (const Case c : {Case{2, "Enemy2"}, Case{4, "Enemy4"}, Case{7, "Enemy0"}, Case{-1, "Enemy0"}}) {
        // Stored before the spawner is created, so the index is in place whenever the spawner
        // reads it. With five entries, 7 and -1 are both out of range and select entry 0.
        store().SetInt("INDEXCOUNT", c.stored);
        Spawner(1);
        SetGame();
        Frames(1);
        ASSERT_EQ(Spawned(), 1) << c.stored;
        EXPECT_EQ(Find("SpawnPoint")->transform().GetChild(0)->gameObject()->name, c.expected) << c.stored;
        // Back to the menu, so the frame below creates no enemies. That frame completes the
        // removals, and the next round's Find("SpawnPoint") then meets just the new object.
        UIManager::gameState = GameState::MENU;
        scene().Destroy(Find("SpawnPoint"));
        scene().Destroy(Find("Spawner"));
        Frames(1);
    }
}

TEST_F(SpawnerTest, AShortTemplateListIsReportedOnceInsteadOfCrashing) {
    platform::LogCapture log;
    store().SetInt("INDEXCOUNT", 3);
    // Index 3 is valid for five themes but lies past the end of this list of two. Nothing is
    // created in five GAME frames, and the error must not repeat in each of them.
    Spawner(4, 2);
    SetGame();
    Frames(5);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace game

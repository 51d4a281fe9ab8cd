/*
 * Tests the boss from its appearance to its death: which enemy and model a spot shows, how damage
 * moves the hit points and the bar, and what a lethal hit sets off. Bosses and spots are built
 * from JSON templates and then driven by direct TakeDamage calls, or in the last test by bullets
 * through the physics. The stored level, theme and growth values are read as the objects come to
 * life, so each test writes them before it spawns anything. Coins, sounds and kill counts are then
 * checked against a single death, however many hits arrive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/BigEnemy.h"
#include "combat/BigEnemyHealth.h"
#include "combat/Enemy.h"
#include "combat/HealthBar.h"
#include "combat/TextBonus.h"
#include "core/GameEvents.h"
#include "platform/log/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

// The boss: a wide collider in front of the muzzles, the charge, the hit points with two explosion effects
// (switched off, as a scene keeps them), and its bar on a child.
std::string BossJson(int32_t health = 10) {
    // The hit points are spliced in between two raw strings, so one template serves healthy, zero
    // and negative bosses. The bar names the boss itself as its enemy, and the explosions are
    // children that the death has to take out before the boss is removed.
    return R"({"objects": [{"name": "Boss", "tag": "Enemies", "layer": "Enemies",
        "components": [
          {"type": "BoxCollider", "size": [4, 2, 0.5]},
          {"type": "Enemy", "attackRange": 0.1, "animator": "@Model"},
          {"type": "BigEnemyHealth", "health": )" +
           std::to_string(health) + R"(, "coins": 25, "scaleOnDeath": [3, 3, 3], "scaleTime": 0.2,
           "rend": ["@Model"], "explotdePt": ["@Boom1", "@Boom2"]}],
        "children": [
          {"name": "Model", "components": [{"type": "MeshRenderer"}, {"type": "Animator"}]},
          {"name": "Boom1", "active": false, "components": [
            {"type": "ParticleSystem", "playOnAwake": false, "duration": 2.0, "startLifetime": 0.5}]},
          {"name": "Boom2", "active": false, "components": [
            {"type": "ParticleSystem", "playOnAwake": false, "duration": 2.0, "startLifetime": 0.5}]},
          {"name": "Bar", "components": [{"type": "Image"}, {"type": "HealthBar", "enemyBig": "@Boss"}]}]}]})";
}

// Adds to the combat fixture the sounds a boss fight can play and the helpers for spawning a boss
// and reading its bar.
class BossTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddAudio({"Explosion", "EnemyDead", kShotSound});
    }
    platform::GameObject* SpawnBoss(const glm::vec3& at, int32_t health = 10) {
        // The hit points are part of the name, so bosses with different values get separate
        // documents, such as boss10 and boss0.
        const std::string name = "boss" + std::to_string(health);
        EXPECT_NE(engine->assets().AddDocument("templates/" + name + ".json", BossJson(health)), nullptr)
            << engine->assets().lastError();
        return engine->assets().Instantiate(*Ref(name).doc, scene(), at, glm::quat(1, 0, 0, 0));
    }
    static platform::GameObject* Child(platform::GameObject* go, const char* name) {
        return go->transform().Find(name)->gameObject();
    }
    static platform::Image* BarImage(platform::GameObject* boss) {
        return Child(boss, "Bar")->GetComponent<platform::Image>();
    }
    // A bar of its own, outside the boss, so it outlives it.
    HealthBar* OutsideBar(platform::GameObject* boss) {
        platform::GameObject* go = scene().CreateObject("OutsideBar");
        go->AddComponent<platform::Image>();
        auto* bar = go->AddComponent<HealthBar>();
        // The boss is set before the caller runs a frame, because the bar takes its full value
        // when it starts and reports an error if it has no boss by then.
        bar->enemyBig = boss;
        return bar;
    }
};

// ---- which of boss and small enemy stands at the spot, and which boss model ----

constexpr const char* kSpotJson = R"({"objects": [{"name": "Spot",
    "components": [{"type": "BigEnemy", "bigEnemy": "@Boss", "smallEnemy": "@Small",
                    "enemies": ["@M0", "@M1", "@M2", "@M3", "@M4"]}],
    "children": [
      {"name": "Boss", "children": [{"name": "M0"}, {"name": "M1"}, {"name": "M2"}, {"name": "M3"}, {"name": "M4"}]},
      {"name": "Small"}]}]})";

// With two models listed, themes 0 and 1 have an entry and theme 3 points past the end.
constexpr const char* kShortSpotJson = R"({"objects": [{"name": "Spot",
    "components": [{"type": "BigEnemy", "bigEnemy": "@Boss", "smallEnemy": "@Small", "enemies": ["@M0", "@M1"]}],
    "children": [{"name": "Boss", "children": [{"name": "M0"}, {"name": "M1"}]}, {"name": "Small"}]}]})";

// Builds a spot holding both enemies and the boss models, and reads back which of them were left
// switched on.
class BigEnemyTest : public BossTest {
protected:
    // The choice is already made when Instantiate returns, as the tests check it without running a
    // frame. LEVELCOUNTER and INDEXCOUNT therefore have to be stored before this call.
    platform::GameObject* Spot(const char* json = kSpotJson) {
        const platform::TemplateDoc* doc = engine->assets().AddDocument("templates/spot.json", json);
        EXPECT_NE(doc, nullptr) << engine->assets().lastError();
        return engine->assets().Instantiate(*doc, scene(), {0, 0, 30}, glm::quat(1, 0, 0, 0));
    }
    // A child of the spot, or a model under its boss ("Boss/M2").
    static bool Shown(platform::GameObject* spot, const std::string& path) {
        // "Boss/M2" is split into "Boss" and "M2", and a path without a slash is looked up whole.
        // The result is the object's own switch, so a model can count as shown while the boss
        // above it is hidden.
        const size_t slash = path.find('/');
        platform::Transform* t = spot->transform().Find(path.substr(0, slash));
        if (slash != std::string::npos) t = t->Find(path.substr(slash + 1));
        return t->gameObject()->activeSelf();
    }
};

TEST_F(BigEnemyTest, TheBossComesFromLevelCounterFourAndTheThemePicksItsModel) {
    struct Case {
        int32_t levelCounter, theme;
        bool boss;
        int model;  // the one model shown
    };
    // Counters 3 and 4 sit on either side of the boss threshold. The model follows the theme even
    // when the small enemy stands there: 3 with theme 2 hides the boss but still leaves M2 as the
    // one model switched on.
    const Case cases[] = {
        {3, 2, false, 2}, {4, 2, true, 2}, {0, 0, false, 0}, {9, 4, true, 4},
        {4, 7, true, 0},   // a damaged stored theme index counts as theme 0
        {4, -1, true, 0},
    };
    for (const Case& c : cases) {
        store().SetInt("LEVELCOUNTER", c.levelCounter);
        store().SetInt("INDEXCOUNT", c.theme);
        platform::GameObject* spot = Spot();
        auto* big = spot->GetComponent<BigEnemy>();
        const std::string label = std::to_string(c.levelCounter) + "/" + std::to_string(c.theme);
        EXPECT_EQ(big->indexCount, c.model) << label;
        EXPECT_EQ(Shown(spot, "Boss"), c.boss) << label;
        EXPECT_EQ(Shown(spot, "Small"), !c.boss) << label;
        for (int m = 0; m < 5; ++m)
            EXPECT_EQ(Shown(spot, "Boss/M" + std::to_string(m)), m == c.model) << label << " model " << m;
        // The old spot is removed and given a frame to go, so the next case starts without it.
        scene().Destroy(spot);
        Frames(1);
    }
}

TEST_F(BigEnemyTest, AModelListShorterThanTheThemeIsReportedAndShowsNoModel) {
    // The capture has to exist before the spot is created, since the error is logged during
    // creation.
    platform::LogCapture log;
    store().SetInt("LEVELCOUNTER", 4);
    store().SetInt("INDEXCOUNT", 3);
    platform::GameObject* spot = Spot(kShortSpotJson);
    // One error is expected, and it has to name both the object and the list that is too short, so
    // that the scene can be corrected from the log.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Spot"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "enemies"));
    EXPECT_FALSE(Shown(spot, "Boss/M0"));
    EXPECT_FALSE(Shown(spot, "Boss/M1"));
    EXPECT_TRUE(Shown(spot, "Boss")) << "the level counter still decides";
    EXPECT_FALSE(Shown(spot, "Small"));
    Frames(2);
}

// ---- hit points and the bar ----

TEST_F(BossTest, HitPointsIncludeTheStoredGrowthAndOnlyAPositiveRestSurvives) {
    // The stored growth is added to the template's 10, giving 110 hit points.
    store().SetInt("BIGENEMYHEALTHPOINTKEY", 100);
    struct Case {
        int32_t damage;
        bool dies;
    };
    // The three cases leave 1, 0 and -1 hit points, so a rest of exactly zero already counts as
    // death.
    for (const Case c : {Case{109, false}, Case{110, true}, Case{111, true}}) {
        platform::GameObject* boss = SpawnBoss({0, 0, 50});
        auto* h = boss->GetComponent<BigEnemyHealth>();
        EXPECT_EQ(h->health, 110);
        h->TakeDamage(c.damage);
        EXPECT_EQ(h->dead, c.dies) << c.damage;
        // The rest is not clamped: 111 damage leaves -1.
        EXPECT_EQ(h->health, 110 - c.damage);
        EXPECT_EQ(GameEvents::Get("boss_kills"), c.dies ? 1 : 0) << c.damage;
        scene().Destroy(boss);
        Frames(1);
        // The event counts outlive the boss, so without the reset the kill from the second case
        // would still be counted in the third.
        GameEvents::Reset();
    }
}

TEST_F(BossTest, TheBarStartsFullDrainsInProportionAndIsEmptyAtDeath) {
    store().SetInt("BIGENEMYHEALTHPOINTKEY", 100);
    platform::GameObject* boss = SpawnBoss({0, 0, 50});
    auto* h = boss->GetComponent<BigEnemyHealth>();
    // The bar needs a frame to start and take its full value from the boss.
    Frames(1);
    HealthBar* bar = Child(boss, "Bar")->GetComponent<HealthBar>();
    EXPECT_EQ(bar->maxHealth, 110.0f) << "the growth is in before the bar starts";
    EXPECT_EQ(BarImage(boss)->fillAmount, 1.0f);

    struct Step {
        int32_t damage;
        float fill;
    };
    // From 110 the hits leave 55, 11 and 1, which are fills of 0.5, 0.1 and 1/110. The last step
    // shows that a boss with one hit point left still has a sliver of bar.
    for (const Step s : {Step{55, 0.5f}, Step{44, 0.1f}, Step{10, 1.0f / 110.0f}}) {
        h->TakeDamage(s.damage);
        Frames(1);
        EXPECT_FLOAT_EQ(BarImage(boss)->fillAmount, s.fill) << s.damage;
        EXPECT_EQ(bar->currentHealth, static_cast<float>(h->health));
    }
    // One hit point less 5 gives -4, so the raw fill may fall below zero and the clamped fill has
    // to bring it back to an empty bar.
    h->TakeDamage(5);  // 4 too many
    Frames(1);
    EXPECT_TRUE(h->dead);
    EXPECT_LE(BarImage(boss)->fillAmount, 0.0f);
    EXPECT_EQ(BarImage(boss)->clampedFill(), 0.0f);
}

TEST_F(BossTest, ABarWithoutAPositiveFullValueShowsEmpty) {
    // Both values break a plain division by the full value: 0/0 is not a number, and -5/-5 would
    // show a full bar.
    for (int32_t health : {0, -5}) {
        platform::GameObject* boss = SpawnBoss({0, 0, 50}, health);
        Frames(2);
        const float fill = BarImage(boss)->fillAmount;
        EXPECT_EQ(fill, 0.0f) << health;
        scene().Destroy(boss);
        Frames(1);
    }
}

TEST_F(BossTest, TheBarKeepsItsLastValueOnceTheBossIsRemoved) {
    platform::GameObject* boss = SpawnBoss({0, 0, 50});  // 10 hit points
    // The bar on the boss's own child would be destroyed along with it, so this test needs one
    // that stands apart.
    HealthBar* bar = OutsideBar(boss);
    Frames(1);
    // 10 less 6 leaves 4, a fill of 0.4, which has to stay after the boss has gone rather than
    // drop to empty.
    boss->GetComponent<BigEnemyHealth>()->TakeDamage(6);
    Frames(1);
    platform::Image* image = bar->GetComponent<platform::Image>();
    EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
    scene().Destroy(boss);
    Frames(3);
    // The bar's reference turns false once its target is destroyed, which is how it can tell that
    // there is nothing left to read.
    EXPECT_FALSE(bar->enemy);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
    EXPECT_EQ(bar->currentHealth, 4.0f);
}

TEST_F(BossTest, ABarWithoutABossSaysSoOnce) {
    platform::LogCapture log;
    platform::GameObject* go = scene().CreateObject("LonelyBar");
    auto* image = go->AddComponent<platform::Image>();
    // A value that is neither full nor empty reveals a write by the bar in either direction.
    image->fillAmount = 0.7f;
    go->AddComponent<HealthBar>();
    // Five frames with a count of one show that the error is not repeated on each update.
    Frames(5);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "LonelyBar"));
    EXPECT_EQ(image->fillAmount, 0.7f);
}

// ---- death ----

TEST_F(BossTest, RepeatedLethalHitsRunTheDeathOnceWithoutAPopup) {
    AddRewardScreen();
    store().SetInt("BIGENEMYHEALTHPOINTKEY", 100);
    platform::GameObject* boss = SpawnBoss({2, 0, 8});
    platform::Handle<platform::GameObject> handle = boss;
    Frames(1);
    auto* h = boss->GetComponent<BigEnemyHealth>();
    // The handles are taken before the death, because afterwards the effects are no longer
    // children of the boss and Child could not find them. They also turn false when the effects
    // are destroyed, which the end of the test relies on.
    platform::Handle<platform::GameObject> boom1 = Child(boss, "Boom1");
    platform::Handle<platform::GameObject> boom2 = Child(boss, "Boom2");
    // A renderer outside the boss in its list: hiding stays visible after the boss has gone.
    platform::GameObject* shadow = scene().CreateObject("Shadow");
    h->rend.push_back(shadow->AddComponent<platform::MeshRenderer>());

    // Seven hits of 20 against 110: the sixth brings the rest to -10 and kills, and the seventh
    // has to change nothing. If it counted, the rest would be -30 and the reward could be paid
    // twice.
    for (int i = 0; i < 7; ++i) h->TakeDamage(20);

    EXPECT_TRUE(h->dead);
    EXPECT_EQ(h->health, -10) << "hits after the death are ignored";
    EXPECT_FALSE(boss->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(boss->GetComponent<Enemy>()->enabled());
    EXPECT_TRUE(boss->GetComponentInChildren<platform::Animator>()->GetBool("Dead"));
    // The 25 coins set in the template are credited once to the level and once to the total.
    EXPECT_EQ(LevelDone::LEVELCOINS, 25);
    EXPECT_EQ(UIManager::COINS, 25);
    EXPECT_EQ(levelDone->bonusCount, 1);
    EXPECT_EQ(Plays("Explosion"), 1);
    // The boss has its own sound and its own kill count, and must not also set off those of a
    // small enemy.
    EXPECT_EQ(Plays("EnemyDead"), 0);
    EXPECT_EQ(GameEvents::Get("boss_kills"), 1);
    EXPECT_EQ(GameEvents::Get("kills"), 0);
    EXPECT_TRUE(scene().FindObjectsOfType<TextBonus>().empty()) << "the boss leaves no coin popup";
    EXPECT_TRUE(engine->tweens().IsTweening(Find("CoinCounter")));
    for (const auto& fx : {boom1, boom2}) {
        ASSERT_TRUE(fx);
        EXPECT_TRUE(fx->activeSelf());
        EXPECT_TRUE(fx->GetComponent<platform::ParticleSystem>()->isPlaying());
        EXPECT_EQ(fx->transform().parent(), nullptr) << "taken out of the boss";
    }

    // Changes scale after 1 s, hides and goes after 1.5 s.
    Seconds(0.95f);
    // The scale change is bracketed by checks at 0.95 s and 1.05 s. It lasts 0.2 s, so by 1.35 s
    // the scale must have reached its target of 3.
    EXPECT_FALSE(engine->tweens().IsTweening(boss));
    Seconds(0.1f);
    EXPECT_TRUE(engine->tweens().IsTweening(boss));
    Seconds(0.3f);  // 1.35 s
    EXPECT_NEAR(boss->transform().localScale().x, 3.0f, 1e-4f);
    Seconds(0.1f);  // 1.45 s
    ASSERT_TRUE(handle);
    EXPECT_TRUE(shadow->GetComponent<platform::MeshRenderer>()->enabled());
    Seconds(0.1f);  // 1.55 s
    EXPECT_FALSE(handle);
    // The shadow is not part of the boss, so its renderer can be off only because the death went
    // through the list.
    EXPECT_FALSE(shadow->GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_TRUE(boom1 && boom2) << "the explosions outlive the boss";
    // This makes 3.05 s since the death. An explosion runs for 2.0 s with particles living another
    // 0.5 s, so it is still due at 1.55 s and finished by now.
    Seconds(1.5f);
    EXPECT_FALSE(boom1 || boom2) << "and go once they have faded";
}

TEST_F(BossTest, SevenBulletsInOneStepKillOnceThroughThePhysics) {
    // Bullets take their damage from the store when they are created, so this has to be set before
    // the shot.
    store().SetInt("BULLETDAMAGE", 20);
    store().SetInt("BIGENEMYHEALTHPOINTKEY", 100);  // 110: six bullets of the seven are enough
    AddRewardScreen();
    BuildSquad();
    SpawnBoss({kMuzzleSpacing * 3.0f, 0, 4});
    Frames(1);
    handler->Shoot(7);
    // Half a second is ample for bullets at 15 units per second to reach a boss 4 units away. Hits
    // can land in the same physics step, before the dead boss's collider is out of play, so the
    // death itself has to guard against running twice.
    Seconds(0.5f);
    EXPECT_EQ(GameEvents::Get("boss_kills"), 1);
    EXPECT_EQ(LevelDone::LEVELCOINS, 25);
    EXPECT_EQ(UIManager::COINS, 25);
    EXPECT_EQ(levelDone->bonusCount, 1);
    EXPECT_EQ(Plays("Explosion"), 1);
    EXPECT_TRUE(scene().FindObjectsOfType<TextBonus>().empty());
    EXPECT_FALSE(Haptics().empty());
}

}  // namespace
}  // namespace game

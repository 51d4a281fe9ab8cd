/*
 * Follows a flying enemy from launch to removal: a launcher creates it at timed intervals while
 * the squad is near, a swoop carries it to a lane at its holder's depth, and bullets or a crash
 * end its flight. The fixtures build on one another, so the swoop tests reuse the launcher and its
 * holder. Further tests cover the health bar and the model chosen by theme. Stored integers must
 * be written before the enemy is created, because its hit points already include them on return
 * from SpawnFlyer. The launcher and the swoop also depend on UIManager::gameState, which tests set
 * before the frames or spawns that need it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "combat/FlyEnemySpawn.h"
#include "combat/FlyingAnimations.h"
#include "combat/FlyingEnemyHealth.h"
#include "combat/FlyingHealthBar.h"
#include "combat/FlytingEnemySlector.h"
#include "combat/TextBonus.h"
#include "core/GameEvents.h"
#include "platform/log/Log.h"
#include "platform/physics/Contact.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/WorldText.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

// A flying enemy as a scene would make it: collider, hit points, its bar, an explosion that a scene keeps
// switched off, a body, and the five theme models.
std::string FlyerJson(int32_t health = 10) {
    // The "@" entries refer to objects by name, including the bar's reference back up to its own
    // root. The text is split once to insert the hit points. The explosion's 1.0 s duration plus
    // 0.5 s particle lifetime sets how long it outlives the enemy in the death test.
    return R"({"objects": [{"name": "Flyer", "tag": "Enemies", "layer": "Enemies",
        "components": [
          {"type": "SphereCollider", "radius": 0.3},
          {"type": "FlyingEnemyHealth", "health": )" +
           std::to_string(health) + R"(, "coins": 7, "healthBar": "@Bar", "textBonus": "popup",
           "explosionSound": "Boom", "explodeParticle": "@Explosion", "rend": ["@Body"]},
          {"type": "FlytingEnemySlector", "flyEnemyTypes": ["@M0", "@M1", "@M2", "@M3", "@M4"]}],
        "children": [
          {"name": "Bar", "components": [{"type": "Image"}, {"type": "FlyingHealthBar", "enemyBig": "@Flyer"}]},
          {"name": "Explosion", "active": false, "components": [
            {"type": "ParticleSystem", "playOnAwake": false, "duration": 1.0, "startLifetime": 0.5}]},
          {"name": "Body", "components": [{"type": "MeshRenderer"}]},
          {"name": "M0"}, {"name": "M1"}, {"name": "M2"}, {"name": "M3"}, {"name": "M4"}]}]})";
}

class FlyingTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddAudio({"Boom", kShotSound});
        BuildSquad();
    }
    platform::GameObject* SpawnFlyer(const glm::vec3& at, int32_t health = 10) {
        // The hit points are part of the template name, so enemies with different health don't
        // share a document.
        const std::string name = "flyer" + std::to_string(health);
        // This method returns a value, which rules out ASSERT here: a fatal assertion needs a void
        // function. A failed load is recorded and the next line still runs.
        EXPECT_NE(engine->assets().AddDocument("templates/" + name + ".json", FlyerJson(health)), nullptr)
            << engine->assets().lastError();
        return engine->assets().Instantiate(*Ref(name).doc, scene(), at, glm::quat(1, 0, 0, 0));
    }
    // The found transform is used unchecked, so the name must belong to a current child. Fetch the
    // explosion before the enemy dies, because death takes it out of the hierarchy.
    static platform::GameObject* Child(platform::GameObject* go, const char* name) {
        return go->transform().Find(name)->gameObject();
    }
    // Builds a contact by hand so that a test can call OnContact without a physics step. The one
    // default point keeps the list from being empty; the tests vary just the other object.
    static platform::Contact ContactWith(platform::GameObject* other) {
        platform::Contact c;
        c.other = other;
        c.points.push_back({});
        return c;
    }
    int Popups() { return static_cast<int>(scene().FindObjectsOfType<TextBonus>().size()); }
};

// ---- the launcher ----

class LauncherTest : public FlyingTest {
protected:
    void SetUp() override {
        FlyingTest::SetUp();
        // This template has no components, so what it creates stays where the launcher put it and
        // its spawn position can be checked.
        ASSERT_NE(engine->assets().AddDocument("templates/dummy_flyer.json",
                                               R"({"objects": [{"name": "Flying"}]})"),
                  nullptr);
        // The holder sits deeper than the launcher, under a road piece, as on a real road.
        platform::GameObject* road = scene().CreateObject("Road");
        // The holder ends up at world depth 15 + 5 = 20, against the launcher's 10. The swoop
        // tests expect that 20 back.
        road->transform().SetPosition({0, 0, 15});
        platform::GameObject* h = scene().CreateObject("Flyers", &road->transform());
        h->transform().SetLocalPosition({0, 0, 5});
        holder = h;
    }
    // A launcher 10 units ahead of the squad, turned so that an inherited rotation would show.
    FlyEnemySpawn* Launcher(float distance, int32_t count, float delay) {
        platform::GameObject* go = scene().CreateObject("Launcher");
        go->transform().SetPositionAndRotation({0, 0, 10}, platform::QuatFromEuler({0, 90, 0}));
        // The squad is looked up while the component is being added: the first launcher test reads
        // s->player before a frame has run. The squad must therefore exist before this call.
        auto* s = go->AddComponent<FlyEnemySpawn>();
        // These fields are filled in before the next frame, so the first attempt in GAME already
        // sees them.
        s->distance = distance;
        s->spwanCount = count;
        s->delayToSpawn = delay;
        s->parent = holder;
        s->flyEnemy = Ref("dummy_flyer");
        return s;
    }
    // Counts the holder's children, so a flyer created elsewhere in the scene is missed, and a
    // lost holder reads as zero.
    int Launched() { return holder ? holder->transform().childCount() : 0; }
    platform::Handle<platform::GameObject> holder;
};

TEST_F(LauncherTest, FirstLaunchInTheFirstGameFrameTheNextOneIntervalLaterThenExhausted) {
    FlyEnemySpawn* s = Launcher(12.0f, 2, 1.5f);
    EXPECT_EQ(s->player.Get(), player.Get());
    // A frame in MENU must not move the clock, or the launch expected in the first GAME frame
    // would shift.
    Frames(1);
    SetGame();
    Frames(1);
    ASSERT_EQ(Launched(), 1);
    EXPECT_EQ(s->spwanCount, 1);
    EXPECT_FLOAT_EQ(s->playerDistance, 10.0f);
    platform::Transform* first = holder->transform().GetChild(0);
    EXPECT_NEAR(glm::distance(first->position(), glm::vec3(0, 0, 10)), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, hence the absolute value. Had the
    // launcher's 90 degree turn been inherited, the dot product would be about 0.71.
    EXPECT_NEAR(std::abs(glm::dot(first->rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f) << "identity";

    // Deadlines fall at 0, 1.5, 3.0 s of GAME time: nothing until 1.5 s have passed.
    int frame = 1;
    // The count starts at 1 because one GAME frame has already run. The loop stops after 89 frames
    // in total, just short of the deadline.
    for (; frame < 89; ++frame) {
        Frames(1);
        ASSERT_EQ(Launched(), 1) << "frame " << frame + 1;
    }
    Frames(2);  // 1.5 s, with a frame to spare for rounding
    EXPECT_EQ(Launched(), 2);
    EXPECT_EQ(s->spwanCount, 0);
    // Five more seconds pass the deadlines at 3.0, 4.5 and 6.0 s, so three further attempts find
    // the count at zero.
    Seconds(5.0f);
    EXPECT_EQ(Launched(), 2) << "exhausted";
}

TEST_F(LauncherTest, AttemptsKeepToTheirDeadlinesUnderLongFrames) {
    // Frames of 0.4 s: deadlines at 0, 1.5 and 3.0 s fall in frames 1, 4 and 8 (ending at 0.4, 1.6, 3.2 s).
    FlyEnemySpawn* s = Launcher(12.0f, 3, 1.5f);
    SetGame();
    std::vector<int> launchFrames;
    for (int frame = 1; frame <= 10; ++frame) {
        const int before = Launched();
        engine->RunFrame(0.4f);
        if (Launched() > before) launchFrames.push_back(frame);
    }
    // The interval is added to the old deadline, which keeps the overshoot. Frame 1 leaves the
    // timer at -0.4 + 1.5 = 1.1, so frame 4 launches; restarting at a full 1.5 would give frames
    // 1, 5 and 9.
    EXPECT_EQ(launchFrames, (std::vector<int>{1, 4, 8}));
    EXPECT_EQ(s->spwanCount, 0);
}

TEST_F(LauncherTest, LaunchesOnlyWithinTheRadiusItsBorderIncluded) {
    struct Case {
        float distance;
        int launched;
    };
    // A radius of exactly 10 launches, while the nearest smaller float does not, which pins the
    // comparison as inclusive.
    for (const Case c : {Case{10.0f, 1}, Case{std::nextafter(10.0f, 0.0f), 0}, Case{4.0f, 0}}) {
        FlyEnemySpawn* s = Launcher(c.distance, 3, 0.5f);
        SetGame();
        Seconds(3.0f);  // six attempts
        // Six attempts against a count of 3 stop at three launches. Out of range, the measured
        // distance is still kept up to date, as the next check shows.
        EXPECT_EQ(Launched(), c.launched ? 3 : 0) << c.distance;
        EXPECT_FLOAT_EQ(s->playerDistance, 10.0f);
        // Leaving GAME first keeps the cleanup frame from triggering another launch. Launched
        // objects are removed as well, so the next case counts from zero.
        UIManager::gameState = GameState::MENU;
        scene().Destroy(s->gameObject());
        for (platform::Transform* t : holder->transform().children()) scene().Destroy(t->gameObject());
        Frames(1);
    }
}

TEST_F(LauncherTest, NothingOutsideGameAndTheClockWaits) {
    FlyEnemySpawn* s = Launcher(20.0f, 2, 1.5f);
    for (GameState st : {GameState::MENU, GameState::LEVELCOMPLETE, GameState::GAMEOVER, GameState::SETTINGS,
                         GameState::GIFT}) {
        UIManager::gameState = st;
        Seconds(2.0f);
        EXPECT_EQ(Launched(), 0);
        // The timer still being at zero is what makes the first GAME frame below launch at once.
        EXPECT_EQ(s->timer, 0.0f);
    }
    SetGame();
    Frames(1);
    EXPECT_EQ(Launched(), 1);
}

TEST_F(LauncherTest, AGoneSquadGivesEmptyAttempts) {
    FlyEnemySpawn* s = Launcher(20.0f, 2, 0.5f);
    scene().Destroy(player.Get());
    // Lets the removal take effect before the clock starts, so the first attempt already finds no
    // squad.
    Frames(1);
    SetGame();
    Seconds(2.0f);
    EXPECT_EQ(Launched(), 0);
    // Four attempts passed without using up a launch. The infinite distance lies outside every
    // finite radius, so the range test needs no separate case for a missing squad.
    EXPECT_EQ(s->spwanCount, 2);
    EXPECT_TRUE(std::isinf(s->playerDistance));
}

TEST_F(LauncherTest, AMissingTemplateOrParentIsReportedOnce) {
    for (bool noTemplate : {true, false}) {
        // A new capture for each pass keeps the two error counts apart.
        platform::LogCapture log;
        FlyEnemySpawn* s = Launcher(20.0f, 2, 0.5f);
        if (noTemplate)
            s->flyEnemy = {};
        else
            s->parent.Reset();
        SetGame();
        Seconds(3.0f);
        EXPECT_EQ(Launched(), 0);
        // Without a parent a flyer could land at the scene root, where Launched() would not count
        // it, so the whole scene is searched by name.
        EXPECT_EQ(scene().Find("Flying"), nullptr);
        // Six attempts fit in the 3 s, yet one message is expected: the report must not repeat
        // with each attempt.
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << noTemplate;
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Launcher"));
        UIManager::gameState = GameState::MENU;
        scene().Destroy(s->gameObject());
        Frames(1);
    }
}

// ---- the swoop ----

class SwoopTest : public LauncherTest {
protected:
    void SetUp() override {
        LauncherTest::SetUp();
        // The depth of -40 is there to be overwritten: the holder's 20 must win. Linear easing
        // over 0.5 s gives the tests a known end time.
        ASSERT_NE(engine->assets().AddDocument("templates/swooper.json", R"({"objects": [{"name": "Swooper",
                    "components": [{"type": "FlyingAnimations", "positionFactorY": 2.5, "positionFactorZ": -40,
                                    "time": 0.5, "ease": "Linear"}]}]})"),
                  nullptr)
            << engine->assets().lastError();
    }
    platform::GameObject* Swooper() {
        // The parent is handed over at creation because the swoop takes its depth from it straight
        // away; attaching it afterwards would be too late.
        return engine->assets().Instantiate(*Ref("swooper").doc, scene(), {0, 0, 10}, glm::quat(1, 0, 0, 0),
                                            &holder->transform());
    }
};

TEST_F(SwoopTest, EndsOnOneOfSixLanesAtTheSetHeightAndTheHoldersDepth) {
    // GAME must be set before the enemy exists, since the swoop is started at creation or not at
    // all.
    SetGame();
    std::map<int, int> lanes;
    for (int i = 0; i < 300; ++i) {
        platform::GameObject* go = Swooper();
        auto* anim = go->GetComponent<FlyingAnimations>();
        EXPECT_EQ(anim->positionFactorZ, 20.0f) << "the parent's world z replaces the set value";
        EXPECT_EQ(anim->parent.Get(), holder.Get());
        Seconds(0.5f);
        // The extra frame absorbs rounding in the summed frame times, so the tween has ended when
        // it is queried.
        Frames(1);
        const glm::vec3 p = go->transform().position();
        EXPECT_FALSE(engine->tweens().IsTweening(go));
        EXPECT_EQ(p.y, 2.5f);
        EXPECT_NEAR(p.z, 20.0f, 1e-5f);
        EXPECT_EQ(p.x, std::round(p.x));
        // The map is sorted by lane, so its first and last keys are the outermost lanes. Six whole
        // numbers from -3 to 2 leave no gap, and 300 draws make an unseen lane very unlikely.
        ++lanes[static_cast<int>(std::lround(p.x))];
        scene().Destroy(go);
    }
    EXPECT_EQ(lanes.size(), 6u);
    EXPECT_EQ(lanes.begin()->first, -3);
    EXPECT_EQ(lanes.rbegin()->first, 2) << "never 3";
}

TEST_F(SwoopTest, CreatedOutsideGameItStaysAtItsSpawnPoint) {
    platform::GameObject* go = Swooper();  // in the menu
    EXPECT_FALSE(engine->tweens().IsTweening(go));
    // Entering GAME later must not start the swoop that was passed over at creation.
    SetGame();
    Seconds(1.0f);
    EXPECT_NEAR(glm::distance(go->transform().position(), glm::vec3(0, 0, 10)), 0.0f, 1e-5f);
}

TEST_F(SwoopTest, LaunchedEnemiesSwoopFromTheLauncher) {
    FlyEnemySpawn* s = Launcher(12.0f, 1, 1.0f);
    s->flyEnemy = Ref("swooper");
    SetGame();
    Frames(1);
    ASSERT_EQ(Launched(), 1);
    platform::GameObject* go = holder->transform().GetChild(0)->gameObject();
    EXPECT_TRUE(engine->tweens().IsTweening(go));
    Seconds(0.6f);
    EXPECT_NEAR(go->transform().position().z, 20.0f, 1e-5f);
    EXPECT_EQ(go->transform().position().y, 2.5f);
}

// ---- hit points and the two ends ----

TEST_F(FlyingTest, HitPointsIncludeTheStoredGrowthAndOnlyAPositiveRestSurvives) {
    // The stored 40 is added to the template's 10, giving 50 hit points.
    store().SetInt("FLYENEMYHEALTHPOINTKEY", 40);
    struct Case {
        int32_t damage;
        bool dies;
    };
    // 49 damage leaves 1 and the enemy lives; 50 leaves exactly 0, which already counts as dead.
    for (const Case c : {Case{49, false}, Case{50, true}}) {
        platform::GameObject* f = SpawnFlyer({0, 0, 30});
        auto* h = f->GetComponent<FlyingEnemyHealth>();
        EXPECT_EQ(h->health, 50);
        h->TakeItemDamage(c.damage);
        EXPECT_EQ(h->dead, c.dies) << c.damage;
        EXPECT_EQ(h->health, 50 - c.damage);
        scene().Destroy(f);
        Frames(1);
    }
}

TEST_F(FlyingTest, DeathByBulletsPaysOnceExplodesDetachedAndGoesHalfASecondLater) {
    AddRewardScreen();
    store().SetInt("FLYENEMYHEALTHPOINTKEY", 40);
    platform::GameObject* f = SpawnFlyer({1, 2, 30});
    // The handle turns false once the object is removed, whereas the raw pointer must not be used
    // after that.
    platform::Handle<platform::GameObject> flyer = f;
    Frames(1);
    auto* h = f->GetComponent<FlyingEnemyHealth>();
    platform::Handle<platform::GameObject> boom = Child(f, "Explosion");

    // Two hits take 50 to 0. If the other five still counted, health would end at 50 - 175 = -125
    // and the reward could be paid again.
    for (int i = 0; i < 7; ++i) h->TakeItemDamage(25);  // the second kills; five more land in the same step
    h->OnContact(ContactWith(player.Get()));             // and the squad touches the wreck

    EXPECT_TRUE(h->dead);
    EXPECT_EQ(h->health, 0);
    EXPECT_FALSE(f->GetComponent<platform::SphereCollider>()->enabled());
    EXPECT_FALSE(Child(f, "Bar")->activeSelf());
    EXPECT_FALSE(Child(f, "Body")->GetComponent<platform::MeshRenderer>()->enabled());
    // The level total and the overall total each receive the 7 coins once, however many hits
    // followed the fatal one.
    EXPECT_EQ(LevelDone::LEVELCOINS, 7);
    EXPECT_EQ(UIManager::COINS, 7);
    EXPECT_EQ(levelDone->bonusCount, 1);
    EXPECT_EQ(Plays("Boom"), 1);
    EXPECT_EQ(GameEvents::Get("flying_kills"), 1);
    EXPECT_EQ(GameEvents::Get("kills"), 0);
    EXPECT_TRUE(engine->tweens().IsTweening(Find("CoinCounter")));
    auto popups = scene().FindObjectsOfType<TextBonus>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->coinText->text, "+7");
    EXPECT_NEAR(glm::distance(popups[0]->transform()->position(), glm::vec3(1, 2, 30)), 0.0f, 1e-5f);
    ASSERT_TRUE(boom);
    EXPECT_TRUE(boom->activeSelf());
    EXPECT_TRUE(boom->GetComponent<platform::ParticleSystem>()->isPlaying());
    // Detached but at the same world position: left as a child, it would be removed along with the
    // enemy half a second later.
    EXPECT_EQ(boom->transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(boom->transform().position(), glm::vec3(1, 2, 30)), 0.0f, 1e-5f);

    // The two waits bracket the removal: still there at 0.45 s, gone by 0.55 s.
    Seconds(0.45f);
    EXPECT_TRUE(flyer);
    Seconds(0.1f);
    EXPECT_FALSE(flyer);
    EXPECT_TRUE(boom) << "the explosion outlives the enemy";
    // At 1.55 s in all, the explosion has passed its 1.0 + 0.5 s and is gone too.
    Seconds(1.0f);
    EXPECT_FALSE(boom);
}

TEST_F(FlyingTest, ACrashIntoTheSquadExplodesAndHidesItButPaysNothing) {
    AddRewardScreen();
    platform::GameObject* f = SpawnFlyer({0, 0, 0.6f});  // touching the squad's sphere at the next step
    platform::Handle<platform::GameObject> flyer = f;
    auto* h = f->GetComponent<FlyingEnemyHealth>();

    h->OnContact(ContactWith(Wall("Wall", 5.0f)));  // other things it touches leave it alone
    EXPECT_EQ(Plays("Boom"), 0);
    EXPECT_TRUE(Child(f, "Body")->GetComponent<platform::MeshRenderer>()->enabled());

    // Here the contact comes from the physics rather than from a direct call, which also proves
    // that the two colliders do meet.
    Frames(2);
    EXPECT_EQ(Plays("Boom"), 1);
    EXPECT_TRUE(Child(f, "Explosion")->GetComponent<platform::ParticleSystem>()->isPlaying());
    EXPECT_FALSE(Child(f, "Bar")->activeSelf());
    EXPECT_FALSE(Child(f, "Body")->GetComponent<platform::MeshRenderer>()->enabled());
    // A crash takes a different route from death: it plays the explosion and hides the body and
    // bar, but leaves the collider on, dead unset and health untouched, so no reward follows.
    EXPECT_TRUE(f->GetComponent<platform::SphereCollider>()->enabled());
    EXPECT_FALSE(h->dead);
    EXPECT_EQ(h->health, 10);
    EXPECT_EQ(UIManager::COINS, 0);
    EXPECT_EQ(LevelDone::LEVELCOINS, 0);
    EXPECT_EQ(levelDone->bonusCount, 0);
    EXPECT_EQ(Popups(), 0);
    EXPECT_EQ(GameEvents::Get("flying_kills"), 0);
    // Four times the half second after which a killed enemy is removed.
    Seconds(2.0f);
    EXPECT_TRUE(flyer) << "a crashed enemy stays in the scene";
}

// ---- its bar ----

TEST_F(FlyingTest, TheBarStartsFullAndDrainsInProportion) {
    store().SetInt("FLYENEMYHEALTHPOINTKEY", 40);
    platform::GameObject* f = SpawnFlyer({0, 0, 30});
    Frames(1);
    auto* image = Child(f, "Bar")->GetComponent<platform::Image>();
    EXPECT_EQ(Child(f, "Bar")->GetComponent<FlyingHealthBar>()->maxHealth, 50.0f);
    EXPECT_EQ(image->fillAmount, 1.0f);
    // 15 of 50 points remain, hence a fill of 0.3.
    f->GetComponent<FlyingEnemyHealth>()->TakeItemDamage(35);
    Frames(1);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
}

TEST_F(FlyingTest, ABarWithoutAPositiveFullValueShowsEmpty) {
    // A full value of 0 would mean dividing by zero, and a negative one makes no sensible share;
    // both must read as an empty bar.
    for (int32_t health : {0, -5}) {
        platform::GameObject* f = SpawnFlyer({0, 0, 30}, health);
        Frames(2);
        EXPECT_EQ(Child(f, "Bar")->GetComponent<platform::Image>()->fillAmount, 0.0f) << health;
        scene().Destroy(f);
        Frames(1);
    }
}

TEST_F(FlyingTest, ABarOutsideTheEnemyKeepsItsLastValueOnceTheEnemyIsRemoved) {
    platform::GameObject* f = SpawnFlyer({0, 0, 30});
    platform::GameObject* go = scene().CreateObject("OutsideBar");
    auto* image = go->AddComponent<platform::Image>();
    auto* bar = go->AddComponent<FlyingHealthBar>();
    // The enemy is assigned before the first frame, so the bar has it when it starts. Being a
    // separate object, this bar survives the enemy's removal.
    bar->enemyBig = f;
    Frames(1);
    f->GetComponent<FlyingEnemyHealth>()->TakeItemDamage(8);
    Frames(1);
    // There is no stored growth here, so the full value is 10 and 2 points remain.
    EXPECT_FLOAT_EQ(image->fillAmount, 0.2f);
    scene().Destroy(f);
    Frames(3);
    // The handle has emptied, and the bar must then leave the image alone rather than drop it to
    // zero.
    EXPECT_FALSE(bar->enemy);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.2f);
}

// ---- the theme's model ----

TEST_F(FlyingTest, TheStoredThemePicksTheModelAndADamagedIndexReadsZero) {
    struct Case {
        int32_t stored, shown;
    };
    // 0 to 4 are the valid themes. 5 and -2 lie beyond either end and fall back to model 0.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{5, 0}, Case{-2, 0}}) {
        store().SetInt("INDEXCOUNT", c.stored);
        platform::GameObject* f = SpawnFlyer({0, 0, 30});
        Frames(1);
        EXPECT_EQ(f->GetComponent<FlytingEnemySlector>()->currentCharIndex, c.shown) << c.stored;
        for (int m = 0; m < 5; ++m) {
            // Builds the child names "M0" to "M4"; adding to '0' works while the index has one
            // digit.
            const char model[] = {'M', static_cast<char>('0' + m), '\0'};
            EXPECT_EQ(Child(f, model)->activeSelf(), m == c.shown) << c.stored << " model " << m;
        }
        scene().Destroy(f);
        Frames(1);
    }
}

TEST_F(FlyingTest, AModelListShorterThanTheThemeIsReportedAndShowsNoModel) {
    platform::LogCapture log;
    // Theme 2 is valid in itself, but the list below ends at index 1. Neither model may be shown
    // as a substitute.
    store().SetInt("INDEXCOUNT", 2);
    platform::GameObject* go = scene().CreateObject("Models");
    auto* s = go->AddComponent<FlytingEnemySlector>();
    platform::GameObject* m0 = scene().CreateObject("A", &go->transform());
    platform::GameObject* m1 = scene().CreateObject("B", &go->transform());
    s->flyEnemyTypes = {m0, m1};
    Frames(2);
    EXPECT_FALSE(m0->activeSelf());
    EXPECT_FALSE(m1->activeSelf());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "Models"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "flyEnemyTypes"));
}

}  // namespace
}  // namespace game

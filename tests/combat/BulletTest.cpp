/*
 * Tests what a bullet does from muzzle to removal, and what it does to the thing it hits. The
 * first group fires real bullets from a squad and watches flight, contact effects, detached
 * trails, and the range and lifetime rules. The second hands contacts straight to the Damage
 * component to check which kind of health is served and when the device vibrates. Objects that may
 * vanish are held through handles, which turn false on destruction. Stored damage and bullet
 * settings have to be in place before the bullet they concern is created.
 */
#include <gtest/gtest.h>

#include "combat/BigEnemyHealth.h"
#include "combat/Damage.h"
#include "combat/EnemyHealth.h"
#include "combat/FlyingEnemyHealth.h"
#include "combat/ItemHealth.h"
#include "combat/ProjectileMover.h"
#include "platform/physics/Contact.h"
#include "platform/render/ParticleSystem.h"
#include "sdk/MineSDKManager.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

// Each test starts with a squad that has already run one frame, so it can shoot at once.
class BulletTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        BuildSquad();
        Frames(1);
    }
    // Live bullets hang under bulletParent, so its first child is the one just fired when no
    // others are in flight. With none there the result is null.
    platform::GameObject* FirstBullet() {
        return BulletCount() > 0 ? bulletParent->transform().GetChild(0)->gameObject() : nullptr;
    }
    // Runs frames until `done` holds or `seconds` have passed.
    template <class F>
    void RunUntil(F done, float seconds) {
        // The condition is tested before each frame, so one that already holds costs no time.
        // Running out of time is not reported, so callers have to check the outcome themselves.
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) Frames(1);
    }
};

TEST_F(BulletTest, FliesAlongItsForwardAxisAtItsSpeed) {
    Find("ShootPoint1")->transform().SetRotation(platform::QuatFromEuler({0.0f, 90.0f, 0.0f}));  // +x
    handler->Shoot(1);
    platform::Handle<platform::GameObject> b = FirstBullet();
    ASSERT_TRUE(b);
    const glm::vec3 start = b->transform().position();
    // At 15 units per second half a second covers 7.5 units. The tolerance of 0.3 leaves room for
    // about one frame of travel.
    Frames(30);  // half a second
    const glm::vec3 moved = b->transform().position() - start;
    EXPECT_NEAR(moved.x, 7.5f, 0.3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
}

TEST_F(BulletTest, HitEffectAtTheContactRemovesTheBulletAndCutsItsTrailLoose) {
    SetBullet(true);
    Wall("Wall", 4.0f);
    handler->Shoot(1);
    platform::Handle<platform::GameObject> bullet = FirstBullet();
    // The trail has to be looked up now, because on contact it is cut loose from the bullet and
    // the bullet is destroyed.
    platform::Handle<platform::GameObject> trail = bullet->transform().Find("Trail")->gameObject();
    RunUntil([&] { return !bullet; }, 1.0f);
    ASSERT_FALSE(bullet) << "a contact with a hit effect configured removes the bullet";
    ASSERT_TRUE(trail) << "detached parts outlive the bullet";
    EXPECT_EQ(trail->transform().parent(), nullptr);

    platform::GameObject* fx = Find("HitFx");
    ASSERT_NE(fx, nullptr);
    // The wall's near face is at z 3.9 and the contact normal points back toward the bullet (-z); the
    // effect sits hitOffset (0.5) in front of the face and looks along the normal.
    EXPECT_NEAR(fx->transform().position().z, 3.4f, 0.15f);
    EXPECT_NEAR(fx->transform().forward().z, -1.0f, 1e-3f);

    // The effect goes after its particle duration (0.3 s), the trail after it has faded (0.4 + 0.3 s).
    platform::Handle<platform::GameObject> fxh = fx;
    // The times count from the contact: at 0.4 s the effect with its 0.3 s has gone while the
    // trail remains, and at 0.8 s the trail has passed its 0.7 s as well.
    Seconds(0.4f);
    EXPECT_FALSE(fxh);
    EXPECT_TRUE(trail);
    Seconds(0.4f);
    EXPECT_FALSE(trail);
}

TEST_F(BulletTest, HitEffectOrientationRules) {
    SetBullet(true);
    struct Case {
        bool useFirePoint;
        glm::vec3 offset;
        glm::vec3 forward;  // of the effect
    };
    // The bullet flies along +z, so its rotation turned half around faces -z, the same way as the
    // wall's normal. The middle row tells the rules apart, since 90 degrees around the vertical
    // faces +x, and it also shows that an offset takes precedence over the normal.
    const Case cases[] = {
        {true, {0, 0, 0}, {0, 0, -1}},    // bullet rotation turned half around the vertical
        {false, {0, 90, 0}, {1, 0, 0}},   // the Euler offset as it is
        {false, {0, 0, 0}, {0, 0, -1}},   // looks along the normal
    };
    for (const Case& c : cases) {
        platform::GameObject* wall = Wall("Wall", 4.0f);
        handler->Shoot(1);
        platform::Handle<platform::GameObject> bullet = FirstBullet();
        auto* mover = bullet->GetComponent<ProjectileMover>();
        // These are set on the live bullet before a frame runs, well ahead of the contact that
        // reads them.
        mover->UseFirePointRotation = c.useFirePoint;
        mover->rotationOffset = c.offset;
        RunUntil([&] { return !bullet; }, 1.0f);
        platform::GameObject* fx = Find("HitFx");
        ASSERT_NE(fx, nullptr);
        const glm::vec3 f = fx->transform().forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-3f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-3f);
        // A leftover effect would be found by name in the next case and checked in place of the
        // new one.
        scene().Destroy(fx);
        scene().Destroy(wall);
        Frames(1);
    }
}

TEST_F(BulletTest, WithoutHitEffectAContactOnlyStopsTheBulletUntilItsFiveSeconds) {
    Wall("Wall", 4.0f);
    handler->Shoot(1);
    platform::Handle<platform::GameObject> bullet = FirstBullet();
    Seconds(1.0f);
    ASSERT_TRUE(bullet);
    auto* mover = bullet->GetComponent<ProjectileMover>();
    // The bullet is stopped by setting its speed to zero, and the object itself stays in the
    // scene.
    EXPECT_EQ(mover->speed, 0.0f);
    const glm::vec3 stopped = bullet->transform().position();
    Seconds(1.0f);
    EXPECT_NEAR(glm::distance(bullet->transform().position(), stopped), 0.0f, 1e-4f);
    // The waits add up to 4.9 s here and 5.1 s after the next one, either side of the five-second
    // lifetime.
    Seconds(2.9f);
    EXPECT_TRUE(bullet);
    Seconds(0.2f);
    EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, RangeRuleRemovesFarBulletsAndIsSkippedOnceTheSquadIsGone) {
    // A range of 3 with no hit effect leaves distance as the one thing that can end this flight
    // early.
    SetBullet(false, 3.0f);
    handler->Shoot(1);
    platform::Handle<platform::GameObject> bullet = FirstBullet();
    Frames(1);
    ASSERT_TRUE(bullet);  // spawned 1 unit from the squad
    Seconds(0.2f);        // 1 + 15 * 0.2 = 4 units away
    EXPECT_FALSE(bullet);

    handler->Shoot(1);
    bullet = FirstBullet();
    // The range is measured from the squad, so with the squad gone there is no distance to
    // compare. After 1 s the bullet is far beyond 3 units and must still be there, until the
    // lifetime ends it by 5.1 s.
    scene().Destroy(player.Get());
    Seconds(1.0f);
    EXPECT_TRUE(bullet) << "with no squad only the lifetime rule applies";
    Seconds(4.1f);
    EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, MuzzleFlashFacesAlongTheBulletAndRemovesItself) {
    // The flash lasts 0.25 s and does not play by itself, so the bullet has to start it. The range
    // of 100 keeps the distance rule out of this test.
    ASSERT_NE(engine->assets().AddDocument("templates/flash_fx.json", R"({"objects": [{"name": "FlashFx",
                "components": [{"type": "ParticleSystem", "duration": 0.25, "playOnAwake": false}]}]})"),
              nullptr);
    ASSERT_NE(engine->assets().AddDocument("templates/bullet.json", R"({"objects": [{"name": "Bullet",
                "components": [{"type": "ProjectileMover", "flash": "flash_fx", "destroyRange": 100}]}]})"),
              nullptr)
        << engine->assets().lastError();
    shootControl->shootVFX = Ref("bullet");
    // A quarter turn the other way makes the muzzle face -x, so a flash left in its default
    // direction would fail the check.
    Find("ShootPoint1")->transform().SetRotation(platform::QuatFromEuler({0.0f, -90.0f, 0.0f}));
    handler->Shoot(1);
    Frames(1);
    platform::Handle<platform::GameObject> fx = Find("FlashFx");
    ASSERT_TRUE(fx);
    EXPECT_NEAR(fx->transform().forward().x, -1.0f, 1e-4f);
    Seconds(0.3f);
    EXPECT_FALSE(fx);
}

// Calls the damage code without flight or collision, so a target can carry combinations of health
// that a scene would hardly hold.
class DamageTest : public CombatFixture {
protected:
    // A bullet's Damage and a contact with `target`, delivered as the physics would.
    void Hit(platform::GameObject* target) {
        platform::Contact c;
        c.other = target;
        c.points.push_back({});
        damage->OnContact(c);
    }
    void SetUp() override {
        CombatFixture::SetUp();
        // The value is stored before the component is added, because Damage reads it at creation.
        store().SetInt("BULLETDAMAGE", 3);
        damage = scene().CreateObject("Bullet")->AddComponent<Damage>();
    }
    platform::Handle<Damage> damage;
};

TEST_F(DamageTest, ServesOnlyTheFirstHealthKindAndTapsOnlyForEnemies) {
    EXPECT_EQ(damage->damage, 3);
    // Which kinds the target carries, in the order ground enemy, boss, item, flying enemy; and which one
    // a hit serves (the others keep their 10 hit points).
    struct Case {
        bool ground, boss, item, flying;
        int served;  // index of the kind served, -1 for none
        size_t taps;
    };
    // With 3 damage the served kind drops from 10 to 7 and the others stay at 10. The mixed rows
    // fix the order of the checks, ground enemy, boss, item, flying enemy, and the tap follows the
    // kind served: item with flying enemy gives none.
    const Case cases[] = {
        {true, false, false, false, 0, 1},
        {false, true, false, false, 1, 1},
        {false, false, true, false, 2, 0},
        {false, false, false, true, 3, 1},
        {true, true, true, true, 0, 1},
        {false, true, true, true, 1, 1},   // the boss before the item
        {false, false, true, true, 2, 0},  // the item before the flying enemy: no tap
        {false, false, false, false, -1, 0},
    };
    for (const Case& c : cases) {
        // Taps pile up in the recorder, so they are cleared to count those of this case alone.
        dynamic_cast<platform::RecordingHaptics&>(engine->haptics()).Clear();
        platform::GameObject* t = scene().CreateObject("Target");
        EnemyHealth* ground = c.ground ? t->AddComponent<EnemyHealth>() : nullptr;
        BigEnemyHealth* boss = c.boss ? t->AddComponent<BigEnemyHealth>() : nullptr;
        ItemHealth* item = c.item ? t->AddComponent<ItemHealth>() : nullptr;
        FlyingEnemyHealth* flying = c.flying ? t->AddComponent<FlyingEnemyHealth>() : nullptr;
        Hit(t);
        // A kind the target lacks is entered as 10, so the check below can treat it as one that
        // was left untouched.
        const int32_t healths[] = {ground ? ground->health : 10, boss ? boss->health : 10,
                                   item ? item->health : 10, flying ? flying->health : 10};
        // The loop variable is a reference into the array, so the pointer difference gives the row
        // number. A copy would break this.
        const auto index = &c - cases;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(healths[k], k == c.served ? 7 : 10) << "case " << index << " kind " << k;
        const std::vector<int> taps = Haptics();
        ASSERT_EQ(taps.size(), c.taps) << "case " << index;
        for (int k : taps) EXPECT_EQ(k, static_cast<int>(HapticKind::Success));
        scene().Destroy(t);
        Frames(1);
    }
}

TEST_F(DamageTest, HapticsFollowTheVibrationSwitch) {
    platform::GameObject* t = scene().CreateObject("Target");
    t->AddComponent<EnemyHealth>()->health = 100;
    // The switch is shared state, not part of the bullet. The first hit must add no tap, so the
    // single tap at the end belongs to the second hit, and the test finishes with vibration on.
    ShockButton::state = false;
    Hit(t);
    EXPECT_TRUE(Haptics().empty());
    ShockButton::state = true;
    Hit(t);
    EXPECT_EQ(Haptics().size(), 1u);
}

TEST_F(DamageTest, BulletDamageIsTheStoredValueWhenTheBulletIsCreated) {
    // The component was created in SetUp while 3 was stored, so it keeps 3, and one created after
    // this write gets 9.
    store().SetInt("BULLETDAMAGE", 9);
    EXPECT_EQ(damage->damage, 3) << "an upgrade bought mid-run leaves bullets already flying alone";
    EXPECT_EQ(scene().CreateObject("Bullet2")->AddComponent<Damage>()->damage, 9);
}

}  // namespace
}  // namespace game

/*
 * Exercises volley firing and squad formation by driving frames and then counting what appeared in
 * the scene. The firing tests enter through handler->Shoot or through its GAME-time clock, and
 * read the outcome from the children of bulletParent and the number of shot sounds. Until SetGame
 * is called the clock stands still, so a Shoot made in MENU can be counted by itself. The
 * formation tests build their own holder and compare its children with slots recomputed in the
 * fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/BulletsHandler.h"
#include "combat/ShootControl.h"
#include "combat/SquadFormation.h"
#include "platform/log/Log.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

class FiringTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddAudio({kShotSound});
        BuildSquad();
        // No test has entered GAME yet, so this frame uses up no volley and sound counts start
        // from zero.
        Frames(1);  // components started, still in MENU
    }
};

TEST_F(FiringTest, GateCountFiresAtOnceFromTheFirstMuzzlesAndSetsLaterVolleys) {
    handler->Shoot(3);
    ASSERT_EQ(BulletCount(), 3);
    EXPECT_EQ(Plays(kShotSound), 1);  // one sound per volley, not per bullet
    for (int i = 0; i < 3; ++i) {
        platform::Transform* b = bulletParent->transform().GetChild(i);
        // Muzzle names start at 1 and child indices at 0. No frame has run since Shoot, so the
        // bullets are still exactly where they were created.
        const glm::vec3 muzzle = Find("ShootPoint" + std::to_string(i + 1))->transform().position();
        EXPECT_NEAR(glm::distance(b->position(), muzzle), 0.0f, 1e-5f) << i;
    }
    EXPECT_EQ(handler->bulletsCount, 3);

    // The clock fires at once on entering GAME (timer starts at 0), then every shootRate.
    SetGame();
    Frames(1);
    EXPECT_EQ(BulletCount(), 6);
    EXPECT_EQ(Plays(kShotSound), 2);
    Seconds(0.5f);
    EXPECT_EQ(BulletCount(), 9);
    EXPECT_EQ(Plays(kShotSound), 3);
}

TEST_F(FiringTest, CountsOutsideOneToSevenAreStoredButSilent) {
    SetGame();
    // 0 and 8 sit just outside the accepted range. Each count stays set for a second of GAME time,
    // so the clock's volleys are tested with it as well as the direct call.
    for (int32_t n : {0, 8, -1, 10}) {
        handler->Shoot(n);
        EXPECT_EQ(handler->bulletsCount, n);
        Seconds(1.0f);
        EXPECT_EQ(BulletCount(), 0) << n;
        EXPECT_EQ(Plays(kShotSound), 0) << n;
    }
    handler->Shoot(7);
    EXPECT_EQ(BulletCount(), 7);
}

TEST_F(FiringTest, NoGateYetMeansTheClockRunsButNothingFlies) {
    SetGame();
    Seconds(2.0f);
    EXPECT_EQ(BulletCount(), 0);
    EXPECT_GT(handler->timer, 0.0f);  // it did run: each empty volley pushed the deadline on
}

TEST_F(FiringTest, LongFrameFiresOnceThenCatchesUpOneVolleyPerFrame) {
    // At this rate the 0.35 s frame takes the timer from 0 to -0.35, and its one volley adds back
    // 0.1, leaving about -0.25.
    handler->shootRate = 0.1f;
    handler->Shoot(1);
    ASSERT_EQ(Plays(kShotSound), 1);
    SetGame();
    engine->RunFrame(0.35f);
    EXPECT_EQ(Plays(kShotSound), 2);  // one volley, however long the frame
    EXPECT_LT(handler->timer, 0.0f);
    // The deadline stays behind, so each short frame fires until the timer is positive again.
    int frames = 0;
    // The timer is read before the frame: at or below zero, that frame must fire. The cap of 20
    // ends the loop if the timer fails to recover.
    while (handler->timer <= 0.0f && frames < 20) {
        const int before = Plays(kShotSound);
        engine->RunFrame(kFrame);
        EXPECT_EQ(Plays(kShotSound), before + 1) << frames;
        ++frames;
    }
    EXPECT_GE(frames, 2);
    const int settled = Plays(kShotSound);
    engine->RunFrame(kFrame);
    EXPECT_EQ(Plays(kShotSound), settled);
}

TEST_F(FiringTest, ClockWaitsOutsideGameAndStopsWhenSwitchedOff) {
    handler->Shoot(2);
    // A value above zero makes a MENU countdown visible.
    handler->timer = 0.3f;
    Seconds(1.0f);  // MENU
    EXPECT_FLOAT_EQ(handler->timer, 0.3f);
    EXPECT_EQ(Plays(kShotSound), 1);

    SetGame();
    handler->SetEnabled(false);
    Seconds(1.0f);
    EXPECT_EQ(Plays(kShotSound), 1);
    // Shoot from a gate still fires its one volley while the clock is off.
    handler->Shoot(2);
    EXPECT_EQ(Plays(kShotSound), 2);
    Seconds(1.0f);
    EXPECT_EQ(Plays(kShotSound), 2);
}

TEST_F(FiringTest, VolleyOperationsAreCallableByNameAndUseTheFirstNMuzzles) {
    const platform::TypeInfo* type = platform::TypeRegistry::Get().Find("ShootControl");
    ASSERT_NE(type, nullptr);
    // These spellings are the registered keys, so renaming a method breaks lookups by name. Index
    // n - 1 holds the operation for n bullets.
    const char* ops[] = {"SpwanningBulletsSingle", "SpwanBulletsDouble", "SpwanBulletsTripple",
                         "SpwanBulletsFour",       "SpwanBulletsFive",   "SpwanBulletsSix",
                         "SpwanBulletsSeven"};
    int total = 0;
    for (int n = 1; n <= 7; ++n) {
        ASSERT_TRUE(type->Call(shootControl.Get(), ops[n - 1])) << ops[n - 1];
        // The newest n children sit at muzzles 1..n: their x runs 0, 0.3, ...
        for (int i = 0; i < n; ++i) {
            // Earlier bullets stay in front of the new ones: for n = 3, total is 1 + 2, so
            // children 3, 4 and 5 are checked.
            const glm::vec3 p = bulletParent->transform().GetChild(total + i)->position();
            EXPECT_NEAR(p.x, kMuzzleSpacing * static_cast<float>(i), 1e-5f) << n << " " << i;
        }
        total += n;
        EXPECT_EQ(BulletCount(), total);
    }
    EXPECT_EQ(Plays(kShotSound), 7);
}

TEST_F(FiringTest, MissingTemplateIsReportedOnceAndFiresNothing) {
    platform::LogCapture log;
    shootControl->shootVFX = platform::TemplateRef{};
    handler->Shoot(3);
    handler->Shoot(3);
    EXPECT_EQ(BulletCount(), 0);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

class FormationTest : public CombatFixture {
protected:
    platform::GameObject* Holder(int members) {
        platform::GameObject* h = scene().CreateObject("Crowd");
        formation = h->AddComponent<SquadFormation>();
        formation->radiusFactor = 1.0f;
        formation->angleFactor = 1.0f;
        for (int i = 0; i < members; ++i) scene().CreateObject("Member" + std::to_string(i), &h->transform());
        return h;
    }
    // Recomputes the expected place independently of the component. The constant turns degrees
    // into radians; with both factors 1, k = 1 gives radius 1 at 137.5 degrees, about (-0.74, 0,
    // 0.68). Slots count from 1, since k = 0 would be the origin.
    static glm::vec3 Slot(float radiusFactor, float angleFactor, int k) {
        const float r = radiusFactor * std::sqrt(static_cast<float>(k));
        const float t = angleFactor * 137.5f * 0.017453292f * static_cast<float>(k);
        return {r * std::cos(t), 0.0f, r * std::sin(t)};
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    platform::Handle<SquadFormation> formation;
};

TEST_F(FormationTest, EachFrameMovesATenthOfTheWayAndTheFirstSlotIsOffTheOrigin) {
    platform::GameObject* h = Holder(3);
    platform::Transform* first = h->transform().GetChild(0);
    // The height shows that y is drawn to the plane as well: one frame takes it from 2 to 1.8.
    first->SetLocalPosition({0.0f, 2.0f, 0.0f});
    Frames(1);
    const glm::vec3 slot1 = Slot(1.0f, 1.0f, 1);
    ExpectNear(first->localPosition(), glm::vec3(0, 2, 0) + 0.1f * (slot1 - glm::vec3(0, 2, 0)));
    // What remains of the distance is 0.9 to the power 200, far below the tolerance.
    Frames(200);  // every game state: this runs in MENU
    for (int k = 1; k <= 3; ++k) ExpectNear(h->transform().GetChild(k - 1)->localPosition(), Slot(1.0f, 1.0f, k));
    EXPECT_NEAR(glm::length(first->localPosition()), 1.0f, 1e-4f);  // radiusFactor * sqrt(1)
    EXPECT_FLOAT_EQ(formation->GetSquadRadius(), std::sqrt(3.0f));
}

TEST_F(FormationTest, RemovingAMemberSlidesTheLaterOnesIntoTheirPredecessorsSlots) {
    platform::GameObject* h = Holder(4);
    formation->radiusFactor = 0.7f;
    formation->angleFactor = 0.5f;
    Frames(200);
    // Indices shift when a sibling goes, so the member is held by handle. It moves from index 2 to
    // index 1 and must settle in slot 2.
    platform::Handle<platform::GameObject> third = h->transform().GetChild(2)->gameObject();
    scene().Destroy(h->transform().GetChild(0)->gameObject());
    Frames(200);
    ASSERT_EQ(h->transform().childCount(), 3);
    ExpectNear(third->transform().localPosition(), Slot(0.7f, 0.5f, 2));
    EXPECT_FLOAT_EQ(formation->GetSquadRadius(), 0.7f * std::sqrt(3.0f));
}

TEST_F(FormationTest, NoMembersIsFine) {
    Holder(0);
    Frames(3);
    EXPECT_FLOAT_EQ(formation->GetSquadRadius(), 0.0f);
}

}  // namespace
}  // namespace game

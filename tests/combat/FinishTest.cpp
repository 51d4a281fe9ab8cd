/*
 * Tests how a run ends: by an enemy touching the squad, or by crossing the finish with its
 * confetti and door. Contacts arrive in two ways: objects placed so that the physics finds the
 * overlap, or a hand-made Contact passed straight to OnContact, which lets a test repeat a touch
 * at will. A delegate counts game-overs and the recorded haptics confirm them. The common thread
 * is that each ending has its effects once, however many contacts follow.
 */
#include <gtest/gtest.h>

#include "combat/Enemy.h"
#include "combat/FinishDoor.h"
#include "combat/FinishLine.h"
#include "combat/PlayerHealth.h"
#include "core/PlayerDetection.h"
#include "platform/physics/Contact.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"
#include "sdk/MineSDKManager.h"
#include "CombatFixture.h"

namespace game {
namespace {

using testing::CombatFixture;

class FinishTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        AddAudio({"FinishFireworks", "Door"});
        BuildSquad();
        // PlayerHealth goes on the object BuildSquad has just made, and the frame below lets the
        // components start before a test changes the game state.
        health = player->AddComponent<PlayerHealth>();
        UIManager::setGameoverDelegate.Add(this, "Count", [this] { ++gameOvers; });
        Frames(1);
    }
    void TearDown() override {
        // The delegate is static and outlives the test, while its callback captures this. It must
        // be removed with the same owner and name, or a later game-over would call into a
        // destroyed fixture.
        UIManager::setGameoverDelegate.Remove(this, "Count");
        CombatFixture::TearDown();
    }
    // Tests that call OnContact themselves place this far from the squad, so that no real
    // collision adds a second contact.
    platform::GameObject* Toucher(const char* tag, const glm::vec3& at) {
        platform::GameObject* e = scene().CreateObject("Toucher");
        e->tag = tag;
        e->transform().SetPosition(at);
        e->AddComponent<platform::SphereCollider>()->radius = 0.5f;
        return e;
    }
    platform::Contact ContactWith(platform::GameObject* other) {
        platform::Contact c;
        c.other = other;
        // One default point is enough to make this look like a real touch.
        c.points.push_back({});
        return c;
    }
    size_t HeavyTaps() {
        size_t n = 0;
        for (int k : Haptics()) n += k == static_cast<int>(HapticKind::HeavyImpact);
        return n;
    }
    platform::Handle<PlayerHealth> health;
    int gameOvers = 0;
};

TEST_F(FinishTest, OneEnemyTouchEndsTheRunOnceWithHeavyHaptics) {
    SetGame();
    // Two enemies reach the squad in the same physics step.
    Toucher("Enemies", {0.3f, 0, 0.5f});
    Toucher("Enemies", {-0.3f, 0, 0.5f});
    Frames(3);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(HeavyTaps(), 1u);
    EXPECT_FALSE(player) << "the squad object is removed at the end of the frame";
}

TEST_F(FinishTest, FurtherFatalContactsAfterTheFirstDoNothing) {
    SetGame();
    platform::GameObject* e = Toucher("Enemies", {0, 0, 20});
    // All three calls happen within one frame, while the squad object still exists. The dead flag,
    // not the removal of the object, has to stop the second and third.
    for (int i = 0; i < 3; ++i) health->OnContact(ContactWith(e));
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(HeavyTaps(), 1u);
    EXPECT_TRUE(health->dead);
}

TEST_F(FinishTest, OnlyEnemiesDuringALiveRunAreFatal) {
    struct Case {
        const char* tag;
        GameState state;
    };
    // The first two rows have the right state but the wrong tag, the other three the right tag but
    // the wrong state, so both conditions are shown to be needed.
    const Case cases[] = {{"Untagged", GameState::GAME},
                          {"Player", GameState::GAME},
                          {"Enemies", GameState::MENU},
                          {"Enemies", GameState::LEVELCOMPLETE},
                          {"Enemies", GameState::GAMEOVER}};
    for (const Case& c : cases) {
        UIManager::gameState = c.state;
        health->OnContact(ContactWith(Toucher(c.tag, {0, 0, 20})));
        EXPECT_EQ(gameOvers, 0) << c.tag << " " << static_cast<int>(c.state);
    }
    EXPECT_TRUE(Haptics().empty());
    // Removal waits for the end of a frame, so a wrongly destroyed squad would still look alive
    // without this one.
    Frames(1);
    EXPECT_TRUE(player);
}

TEST_F(FinishTest, AfterTheFinishEnemiesStillChargeButTheirTouchDoesNothing) {
    platform::GameObject* lineObj = scene().CreateObject("FinishLine");
    auto* line = lineObj->AddComponent<FinishLine>();
    for (int i = 0; i < 2; ++i) {
        auto* ps = scene().CreateObject("Confetti", &lineObj->transform())->AddComponent<platform::ParticleSystem>();
        ps->playOnAwake = false;
        line->confettis.push_back(ps);
    }
    platform::GameObject* zone = scene().CreateObject("FinishZone");
    zone->layer = 13;
    zone->transform().SetPosition({0, 0, 5});
    zone->AddComponent<platform::BoxCollider>()->size = {6, 2, 0.2f};
    auto* detection = player->AddComponent<PlayerDetection>();
    // finishLayer is a bit mask, not a layer number: bit 13 selects the zone's layer 13.
    detection->finishLayer = 1 << 13;
    detection->delay = 1.0f;
    SetGame();
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // Steps of 0.6 can't jump the zone. With radius 0.5 the squad overlaps it from z = 4.4 to
        // 5.6, and the positions 4.8 and 5.4 both fall inside.
        player->transform().SetPosition({0, 0, 0.6f * i});
        Frames(1);
    }
    ASSERT_TRUE(PlayerDetection::IsFinished());
    EXPECT_EQ(Plays("FinishFireworks"), 1);
    EXPECT_TRUE(line->confettis[0]->isPlaying());

    // An enemy still charges during the finish delay and reaches the squad.
    platform::GameObject* charger = Toucher("Enemies", player->transform().position() + glm::vec3(0, 0, 2));
    auto* enemy = charger->AddComponent<Enemy>();
    enemy->attackRange = 10.0f;
    enemy->moveSpeed = 10.0f;
    // Covering 2 units at speed 10 takes 0.2 s, so the enemy arrives well inside this half second,
    // which itself ends before the finish delay of 1 s.
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(charger->transform().position(), player->transform().position()), 0.0f, 1e-4f);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_TRUE(Haptics().empty());
    EXPECT_TRUE(player);
}

TEST_F(FinishTest, FinishDoorOpensOnceForThePlayerOnly) {
    platform::GameObject* gate = scene().CreateObject("FinishDoor");
    // Twenty units ahead of the squad, so the door reacts to the contacts made by hand and not to
    // the physics.
    gate->transform().SetPosition({0, 0, 20});
    gate->AddComponent<platform::BoxCollider>()->size = {6, 3, 0.5f};
    auto* door = gate->AddComponent<FinishDoor>();
    door->leftDoor = scene().CreateObject("LeftWing", &gate->transform());
    door->rightDoor = scene().CreateObject("RightWing", &gate->transform());
    door->redTrigger = scene().CreateObject("RedBar", &gate->transform());
    door->leftDoorRotation = {0, -90, 0};
    door->rightDoorRotation = {0, 90, 0};
    door->rotationTime = 0.5f;
    door->easeType = platform::Ease::Linear;
    door->triggerMove = -1.0f;
    door->moveTime = 0.25f;
    door->doorSound = "Door";

    door->OnContact(ContactWith(Toucher("Enemies", {0, 0, 40})));
    door->OnContact(ContactWith(Toucher("Untagged", {0, 0, 40})));
    EXPECT_FALSE(engine->tweens().IsTweening(door->leftDoor.Get()));
    EXPECT_EQ(Plays("Door"), 0);

    door->OnContact(ContactWith(player.Get()));
    EXPECT_TRUE(engine->tweens().IsTweening(door->leftDoor.Get()));
    EXPECT_TRUE(engine->tweens().IsTweening(door->rightDoor.Get()));
    EXPECT_TRUE(engine->tweens().IsTweening(door->redTrigger.Get()));
    EXPECT_EQ(Plays("Door"), 1);
    EXPECT_FALSE(gate->GetComponent<platform::BoxCollider>()->enabled());
    // A second touch must not restart the sound, even though calling OnContact directly bypasses
    // the collider that was just disabled.
    door->OnContact(ContactWith(player.Get()));
    EXPECT_EQ(Plays("Door"), 1);

    Seconds(0.6f);
    // By 0.6 s both the 0.5 s turn and the 0.25 s slide are over. A yaw of -90 degrees swings the
    // forward axis from +z to -x, and +90 to +x, so the wings open in opposite directions.
    EXPECT_NEAR(door->leftDoor->transform().forward().x, -1.0f, 1e-3f);
    EXPECT_NEAR(door->rightDoor->transform().forward().x, 1.0f, 1e-3f);
    EXPECT_NEAR(door->redTrigger->transform().localPosition().y, -1.0f, 1e-4f);
}

TEST_F(FinishTest, ConfettiFiresOnceWithItsSound) {
    platform::GameObject* lineObj = scene().CreateObject("FinishLine");
    auto* col = lineObj->AddComponent<platform::BoxCollider>();
    auto* line = lineObj->AddComponent<FinishLine>();
    line->col = col;
    for (int i = 0; i < 3; ++i) {
        auto* ps = scene().CreateObject("Confetti", &lineObj->transform())->AddComponent<platform::ParticleSystem>();
        ps->playOnAwake = false;
        line->confettis.push_back(ps);
    }
    // The first call goes through the registry and the second directly. Together they show that
    // the name is callable and that a repeat does not play the sound again.
    ASSERT_TRUE(platform::TypeRegistry::Get().Find("FinishLine")->Call(line, "PlayConfettiParticles"));
    line->PlayConfettiParticles();
    EXPECT_FALSE(col->enabled());
    for (const auto& ps : line->confettis) EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(Plays("FinishFireworks"), 1);
}

TEST_F(FinishTest, TargetFlagIsKept) {
    EXPECT_FALSE(health->IsTargeted());
    health->SetAsTarget();
    EXPECT_TRUE(health->IsTargeted());
}

}  // namespace
}  // namespace game

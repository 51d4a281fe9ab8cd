/*
 * Runs a squad along z through finish and stop zones and checks what follows: the stopped run, the
 * poses, the delayed result screen and the progress saved when a level is announced as complete.
 * LoadLevel turns a Level into a scene, a test then sets the state to GAME to start detection, and
 * the screen delegates installed in SetUp write down which screen was asked for. Progress moves
 * when onLevelCompleteSet fires, so a test can also invoke that event directly and skip the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/BulletsHandler.h"
#include "core/PlayerController.h"
#include "core/PlayerDetection.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneManager.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing::GameFixture;

// The defaults give a short run: 2 units at speed 6, about a third of a second, with no stop zone.
// The caps of 1000 are far above what the long tests reach, such as 50 after five cycles.
struct Level {
    float startZ = 8.0f;
    float moveSpeed = 6.0f;
    std::vector<float> finishZ = {10.0f};  // the first carries the FinishLine
    std::vector<float> stopZ;
    // The stored counter climbs from 0 up to and including this value before it returns to 0, so 4
    // makes a cycle of five levels.
    int changeAfterLevel = 4;
    int maxEHP = 1000, maxxFEHP = 1000, MaxBEHP = 1000;
};

// A squad running towards thin zones (0.2 units along z), with the screen switches of the hub replaced by
// recorders: "complete" opens the level-complete screen (and announces it, as the hub does), "gift" the
// gift screen. Each LoadLevel is a real scene reload.
class PlayerDetectionTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The state is set before the event fires, so its handlers already find LEVELCOMPLETE.
        UIManager::setLevelCompleteDelegate.Add(this, "complete", [this] {
            screens += "C";
            UIManager::gameState = GameState::LEVELCOMPLETE;
            UIManager::onLevelCompleteSet.Invoke();
        });
        // The gift recorder fires no event, so progress waits until the level-complete delegate is
        // invoked after it.
        UIManager::setGiftDelegate.Add(this, "gift", [this] {
            screens += "G";
            UIManager::gameState = GameState::GIFT;
        });
    }

    // Builds a trigger box centred at z, so a zone at 10 spans 9.9 to 10.1. Layers 13 and 14 match
    // the masks given to PlayerDetection, as 1 << 13 is 8192 and 1 << 14 is 16384.
    static json Zone(const std::string& name, int layer, float z) {
        return {{"name", name},
                {"layer", layer},
                {"transform", {{"position", {0, 0, z}}}},
                {"components", {{{"type", "BoxCollider"}, {"size", {20, 2, 0.2}}, {"isTrigger", true}}}}};
    }

    // Registers the scene under the same path each time and loads it as entry 0, in place of the
    // previous level. The single frame at the end lets the components start. A failed ASSERT in
    // here leaves this helper, not the calling test.
    void LoadLevel(const Level& l) {
        json objects = json::array();
        objects.push_back(
            {{"name", "Player"},
             {"tag", "Player"},
             {"layer", "Player"},
             {"transform", {{"position", {0, 0, l.startZ}}}},
             {"components",
              {{{"type", "PlayerController"}, {"moveSpeed", l.moveSpeed}, {"platformWidth", 10}},
               {{"type", "PlayerDetection"},
                {"finishLayer", 8192},
                {"stopLayer", 16384},
                {"changeAfterLevel", l.changeAfterLevel},
                {"maxEHP", l.maxEHP},
                {"maxxFEHP", l.maxxFEHP},
                {"MaxBEHP", l.MaxBEHP}},
               {{"type", "BulletsHandler"}, {"shootRate", 0.5}}}},
             {"children",
              {{{"name", "Model"},
                {"components", {{{"type", "Animator"}}, {{"type", "AnimatorControl"}, {"animator", "@Model"}}}}}}}});
        for (size_t i = 0; i < l.finishZ.size(); ++i) {
            json zone = Zone("Finish" + std::to_string(i), 13, l.finishZ[i]);
            // The FinishLine refers to the collider of its own zone. Further finish zones have no
            // such component, so their colliders stay on.
            if (i == 0) zone["components"].push_back({{"type", "FinishLine"}, {"col", "@Finish0"}});
            objects.push_back(zone);
        }
        for (size_t i = 0; i < l.stopZ.size(); ++i) objects.push_back(Zone("Stop" + std::to_string(i), 14, l.stopZ[i]));
        const json scene = {{"objects", objects}};
        ASSERT_NE(engine->assets().AddDocument("scenes/run.json", scene.dump()), nullptr)
            << engine->assets().lastError();
        engine->scenes().SetBuildList({{"Run", "scenes/run.json"}});
        ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError();
        Frames(1);
        // Fetched again after each load, because the earlier component belonged to the replaced
        // scene.
        detection = Find("Player")->GetComponent<PlayerDetection>();
    }

    // Runs until the finish (at most ten seconds), then through the finish delay.
    void RunToTheResult() {
        UIManager::gameState = GameState::GAME;
        for (int i = 0; i < 600 && !PlayerDetection::IsFinished(); ++i) Frames(1);
        ASSERT_TRUE(PlayerDetection::IsFinished());
        // The extra tenth of a second leaves a few frames past the delay for the screen request.
        Seconds(detection->delay + 0.1f);
    }
    // One level from load to the level-complete screen, through the gift screen when it comes.
    void PlayLevel(const Level& l) {
        LoadLevel(l);
        RunToTheResult();
        // Without this call a gift level would not be announced as complete, and its counter would
        // stay where it was.
        if (UIManager::gameState == GameState::GIFT) UIManager::setLevelCompleteDelegate.Invoke();  // continue
        UIManager::FixingVariables();  // the hub's repair on the next frame
    }

    bool Pose(const char* name) { return Find("Model")->GetComponent<platform::Animator>()->GetBool(name); }

    // One letter per requested screen, in order. LoadLevel does not clear it, so a test that
    // compares level by level clears it first.
    std::string screens;
    // Not owned: it points into the current scene and must not be used across a reload.
    PlayerDetection* detection = nullptr;
};

TEST_F(PlayerDetectionTest, TheFinishStopsTheRunAndAsksForTheScreenAfterTheDelay) {
    LoadLevel({});
    // Loading alone sets the level's coins to 1, before the run starts.
    EXPECT_EQ(store().GetInt("LEVELCOINS"), 1);
    EXPECT_FALSE(PlayerDetection::IsFinished());
    UIManager::gameState = GameState::GAME;
    for (int i = 0; i < 600 && !PlayerDetection::IsFinished(); ++i) Frames(1);
    ASSERT_TRUE(PlayerDetection::IsFinished());
    EXPECT_FALSE(Find("Player")->GetComponent<PlayerController>()->enabled());
    EXPECT_FALSE(Find("Player")->GetComponent<BulletsHandler>()->enabled());
    EXPECT_FALSE(Find("Finish0")->GetComponent<platform::BoxCollider>()->enabled());  // the confetti ran
    EXPECT_TRUE(Pose("PlayerWin"));
    EXPECT_FALSE(Pose("Roll"));
    const float z = Find("Player")->transform().position().z;
    // The screen is due between 0.9 and 1.1 seconds after the finish. During the wait z is
    // compared exactly, since a stopped squad must not drift at all.
    Seconds(0.9f);
    EXPECT_EQ(screens, "");
    EXPECT_EQ(UIManager::gameState, GameState::GAME);  // the state stays GAME during the delay
    EXPECT_EQ(Find("Player")->transform().position().z, z);
    Seconds(0.2f);
    EXPECT_EQ(screens, "C");
}

TEST_F(PlayerDetectionTest, TheFinishIsReachedOnceWhateverTheZonesAndFrames) {
    struct Case {
        const char* what;
        Level level;
        float firstFrame;
    };
    Level twoZones;  // the squad stops inside the second zone, whose collider stays on
    // The zone at 9.8 spans 9.7 to 9.9 and is met first, while the FinishLine sits on the zone at
    // 10.
    twoZones.finishZ = {10.0f, 9.8f};
    Level jump;  // 10 units in one 0.5 s frame, over a zone 0.2 units thick
    jump.startZ = 5.0f;
    jump.moveSpeed = 20.0f;
    Level jumpBoth = jump;
    // From z 5 the long frame ends at 15, past both zones, and still only one finish may count.
    jumpBoth.finishZ = {10.0f, 12.0f};
    const Case cases[] = {{"two zones", twoZones, 1.0f / 60.0f},
                          {"a long frame", jump, 0.5f},
                          {"a long frame over two zones", jumpBoth, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the letters of the previous case have to go.
        screens.clear();
        LoadLevel(c.level);
        UIManager::gameState = GameState::GAME;
        engine->RunFrame(c.firstFrame);
        Frames(1);
        for (int i = 0; i < 600 && !PlayerDetection::IsFinished(); ++i) Frames(1);
        ASSERT_TRUE(PlayerDetection::IsFinished());
        Seconds(detection->delay + 0.1f);
        ASSERT_EQ(screens, "C");
        // Back in GAME (as a faulty switch could leave it) with the squad still touching a live zone:
        // the finish does not run again.
        UIManager::gameState = GameState::GAME;
        Seconds(3.0f);
        EXPECT_EQ(screens, "C");
        // One handler after several loads means that the detections of replaced scenes have
        // unsubscribed.
        EXPECT_EQ(UIManager::onLevelCompleteSet.Count(), 1u);
    }
}

TEST_F(PlayerDetectionTest, AFinishedRunThatLeftTheGameGetsNoResultScreen) {
    for (GameState s : {GameState::GAMEOVER, GameState::MENU, GameState::SETTINGS}) {
        SCOPED_TRACE(static_cast<int>(s));
        LoadLevel({});
        UIManager::gameState = GameState::GAME;
        for (int i = 0; i < 600 && !PlayerDetection::IsFinished(); ++i) Frames(1);
        ASSERT_TRUE(PlayerDetection::IsFinished());
        // The state changes after the finish but before the delay ends, and the 2 seconds outlast
        // the delay. With no screen there is no announcement either, so the counter stays 0.
        UIManager::gameState = s;
        Seconds(2.0f);
        EXPECT_EQ(screens, "");
        EXPECT_EQ(store().GetInt("LEVELCOUNTER"), 0);
    }
}

TEST_F(PlayerDetectionTest, NothingIsDetectedOutsideTheGame) {
    Level l;
    l.startZ = 10.0f;  // standing in the finish zone
    l.stopZ = {10.0f};
    LoadLevel(l);
    // A second inside both zones changes nothing while the state is not GAME. Afterwards one frame
    // is enough, without the squad having to enter a zone anew.
    Seconds(1.0f);
    EXPECT_FALSE(PlayerDetection::IsFinished());
    EXPECT_FALSE(Pose("Roll"));
    UIManager::gameState = GameState::GAME;
    Frames(1);
    EXPECT_TRUE(PlayerDetection::IsFinished());
    EXPECT_TRUE(Pose("Roll"));  // a stop zone and the finish in the same frame: both poses
    EXPECT_TRUE(Pose("PlayerWin"));
}

TEST_F(PlayerDetectionTest, AStopZoneRollsTheSquadWithoutEndingTheRun) {
    struct Case {
        const char* what;
        float moveSpeed;
        float firstFrame;
    };
    // The running squad covers 0.1 + 6 = 6.1 units and so passes the stop zone at 5. The long
    // frame jumps 10 units over it, and one more second ends near 30, well short of the finish at
    // 100.
    const Case cases[] = {{"running", 6.0f, 1.0f / 60.0f}, {"a long frame", 20.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level l;
        l.startZ = 0.0f;
        l.moveSpeed = c.moveSpeed;
        l.stopZ = {5.0f};
        l.finishZ = {100.0f};
        LoadLevel(l);
        UIManager::gameState = GameState::GAME;
        engine->RunFrame(c.firstFrame);
        Seconds(1.0f);
        EXPECT_TRUE(Pose("Roll"));
        EXPECT_FALSE(Pose("PlayerWin"));
        EXPECT_FALSE(PlayerDetection::IsFinished());
        EXPECT_TRUE(Find("Player")->GetComponent<PlayerController>()->enabled());
        EXPECT_TRUE(Find("Player")->GetComponent<BulletsHandler>()->enabled());
    }
}

TEST_F(PlayerDetectionTest, IsFinishedLastsUntilTheNextDetectionIsCreated) {
    EXPECT_FALSE(PlayerDetection::IsFinished());  // none exists
    LoadLevel({});
    RunToTheResult();
    EXPECT_TRUE(PlayerDetection::IsFinished());
    LoadLevel({});  // the next level's scene
    EXPECT_FALSE(PlayerDetection::IsFinished());
    RunToTheResult();
    // IsFinished is static and reads false when no detection exists, so destroying the player ends
    // the finished state just as a new level does.
    engine->scene().Destroy(Find("Player"));
    Frames(1);
    EXPECT_FALSE(PlayerDetection::IsFinished());
}

TEST_F(PlayerDetectionTest, TheCycleDecidesTheGiftScreen) {
    struct Case {
        int changeAfterLevel;
        const char* screens;  // per level: C level complete, G gift then level complete
    };
    // The screen follows from the counter as it stood before the level was completed: 0, 1, 2 and
    // 3 give C, and 4 gives G. With changeAfterLevel 2 the counter only takes the values 0, 1 and
    // 2.
    const Case cases[] = {
        {4, "CCCCGCCCCG"},      // the fifth level of each cycle
        {2, "CCCCCCCCC"},       // the counter never reaches 4
        {5, "CCCCGGCCCCGG"},    // counters 4 and 5 both give it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changeAfterLevel);
        TearDown();
        SetUp();
        Level l;
        l.changeAfterLevel = c.changeAfterLevel;
        std::string got;
        for (size_t i = 0; i < std::string(c.screens).size(); ++i) {
            screens.clear();
            PlayLevel(l);
            // A gift level records "GC", which is shortened so that one letter stands for one
            // level.
            got += screens == "GC" ? "G" : screens;
        }
        EXPECT_EQ(got, c.screens);
    }
}

TEST_F(PlayerDetectionTest, ACycleAdvancesTheThemeAndTheEnemyGrowth) {
    Level l;  // changeAfterLevel 4
    // The fifth completion finds the counter at 4, resets it to 0 and takes one theme step and one
    // growth step of 10, 20 and 50 health points.
    const int expectedCounter[] = {1, 2, 3, 4, 0};
    for (int level = 0; level < 5; ++level) {
        PlayLevel(l);
        EXPECT_EQ(store().GetInt("LEVELCOUNTER"), expectedCounter[level]) << level;
    }
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 1);
    EXPECT_EQ(store().GetInt("ENEMYHEALTHPOINTKEY"), 10);
    EXPECT_EQ(store().GetInt("FLYENEMYHEALTHPOINTKEY"), 20);
    EXPECT_EQ(store().GetInt("BIGENEMYHEALTHPOINTKEY"), 50);
    // Twenty more levels make 25 in all, so the enemy growth is 5 * 10 = 50, while theme index 5
    // is one past the last valid one.
    for (int level = 5; level < 25; ++level) PlayLevel(l);
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 0);  // five cycles: 5, wrapped by the hub's repair
    EXPECT_EQ(store().GetInt("ENEMYHEALTHPOINTKEY"), 50);
}

TEST_F(PlayerDetectionTest, GrowthStopsOneStepAboveItsCap) {
    Level l;
    l.changeAfterLevel = 0;  // every completion closes a cycle
    l.maxEHP = 25;
    l.maxxFEHP = 30;
    l.MaxBEHP = 60;
    // A step is added while the value is still below its cap. With a cap of 25 the enemy goes to
    // 10, 20 and, as 20 is below 25, to 30, where it stays. In the same way flying passes 30 at
    // 40, and the boss passes 60 at 100.
    const int enemy[] = {10, 20, 30, 30, 30};
    const int flying[] = {20, 40, 40, 40, 40};
    const int boss[] = {50, 100, 100, 100, 100};
    for (int i = 0; i < 5; ++i) {
        LoadLevel(l);
        // Invoking the event directly saves the progress without a run or a screen.
        UIManager::onLevelCompleteSet.Invoke();
        EXPECT_EQ(store().GetInt("ENEMYHEALTHPOINTKEY"), enemy[i]) << i;
        EXPECT_EQ(store().GetInt("FLYENEMYHEALTHPOINTKEY"), flying[i]) << i;
        EXPECT_EQ(store().GetInt("BIGENEMYHEALTHPOINTKEY"), boss[i]) << i;
        EXPECT_EQ(store().GetInt("LEVELCOUNTER"), 0) << i;
    }
}

TEST_F(PlayerDetectionTest, TheRawThemeIndexIsAdvancedAndReadersSeeAValidOne) {
    store().SetInt("INDEXCOUNT", 7);  // left behind by an older build
    Level l;
    l.changeAfterLevel = 0;
    LoadLevel(l);
    // The component keeps the raw 7 and stores 8 from it, while GetThemeIndex answers 0 for both.
    // The stored number itself changes to a valid one only when FixingVariables runs.
    EXPECT_EQ(detection->indexCount, 7);
    EXPECT_EQ(ProgressStore::GetThemeIndex(), 0);
    UIManager::onLevelCompleteSet.Invoke();
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 8);
    EXPECT_EQ(ProgressStore::GetThemeIndex(), 0);
    UIManager::FixingVariables();
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 0);
}

}  // namespace
}  // namespace game

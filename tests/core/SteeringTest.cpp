/*
 * Drives a small squad scene with scripted touches and checks where the squad ends up. Touches
 * pass through the engine's input to the slide reader, whose press and drag events are bound in
 * JSON to the controller: a press stores the squad's x, and later drag values steer towards that x
 * plus the scaled drag. The steering tests build the squad first and then set the static game
 * state, because steering and running are expected only in GAME. Separate tests cover a spinning
 * object, the progress value and a vector helper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/AnimatorControl.h"
#include "core/CamerRoatation.h"
#include "core/PlayerController.h"
#include "core/SlideInput.h"
#include "core/UIManager.h"
#include "core/VectorExtension.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Animator.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing::GameFixture;

// The default screen is 540 x 960: the centre is (270, 480), a full-width drag is 540 pixels.
constexpr float kWidth = 540.0f;
constexpr float kMidY = 480.0f;

// The raw pointers lead into the engine's scene, so they hold only until TearDown; BuildSquad must
// run again after that.
class SteeringTest : public GameFixture {
protected:
    // A squad "Player" with its controller and a running-pose model, and the finger reader wired to it in
    // data, the way the game scene wires them.
    void BuildSquad(float moveSpeed, float moveCoefficient, float platformWidth, glm::vec2 slideCoefficient = {1, 1}) {
        json scene = {
            {"objects",
             {{{"name", "Player"},
               {"tag", "Player"},
               {"components",
                {{{"type", "PlayerController"},
                  {"moveSpeed", moveSpeed},
                  {"moveCoefficient", moveCoefficient},
                  {"platformWidth", platformWidth}}}},
               {"children",
                {{{"name", "Model"},
                  {"components", {{{"type", "Animator"}}, {{"type", "AnimatorControl"}, {"animator", "@Model"}}}}}}}},
              {{"name", "Input"},
               {"components",
                {{{"type", "SlideInput"},
                  {"slideCoefficient", {slideCoefficient.x, slideCoefficient.y}},
                  {"onMouseDown",
                   {{{"target", "@Player"}, {"component", "PlayerController"}, {"method", "StoreClickedPosition"}}}},
                  {"onMouseDrag",
                   {{{"target", "@Player"}, {"component", "PlayerController"}, {"method", "GetSlideValue"}}}}}}}}}}};
        const platform::TemplateDoc* doc = engine->assets().AddDocument("scenes/squad.json", scene.dump());
        ASSERT_NE(doc, nullptr) << engine->assets().lastError();
        ASSERT_TRUE(engine->assets().BuildScene(*doc, engine->scene()));
        controller = Find("Player")->GetComponent<PlayerController>();
        slide = Find("Input")->GetComponent<SlideInput>();
        slide->onMouseDown.AddListener([this] { ++downs; });
        slide->onMouseUp.AddListener([this] { ++ups; });
        slide->onMouseDrag.AddListener([this](glm::vec2 v) { drags.push_back(v); });
        downs = ups = 0;
        drags.clear();
        // A new script for each squad lets a loop case schedule from frame 1 again. The engine
        // reads this very object, so it must outlive the frames that are run.
        scriptHolder = std::make_unique<platform::ScriptedInput>();
        engine->input().Attach(script());
    }
    platform::ScriptedInput& script() { return *scriptHolder; }
    float X() { return controller->transform()->position().x; }

    std::unique_ptr<platform::ScriptedInput> scriptHolder;
    PlayerController* controller = nullptr;
    SlideInput* slide = nullptr;
    int downs = 0, ups = 0;
    std::vector<glm::vec2> drags;
};

// The target is the x at the press plus the drag fraction times moveCoefficient, limited to half
// of platformWidth on either side. Second case: 540 / 540 = 1, times 8 is 8, cut to 10 / 2 = 5.
// Fourth case: 135 / 540 = 0.25, times 4 is 1.
TEST_F(SteeringTest, FullWidthDragAimsAtTheClickedXPlusTheCoefficientWithinTheRoad) {
    struct Case {
        float moveCoefficient, platformWidth;
        glm::vec2 from, to;
        float target;
    };
    const Case cases[] = {
        {2.0f, 10.0f, {0, kMidY}, {kWidth, kMidY}, 2.0f},    // inside the road
        {8.0f, 10.0f, {0, kMidY}, {kWidth, kMidY}, 5.0f},    // clamped to the half width
        {8.0f, 10.0f, {kWidth, kMidY}, {0, kMidY}, -5.0f},   // and on the other side
        {4.0f, 10.0f, {270, kMidY}, {405, 900}, 1.0f},       // a quarter width; the vertical part is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The fixture is rebuilt by hand, since gtest sets it up once per test and each case needs
        // a squad at x 0 and an untouched engine.
        TearDown();
        SetUp();
        BuildSquad(0.0f, c.moveCoefficient, c.platformWidth);
        UIManager::gameState = GameState::GAME;
        script().AtFrame(1).Down(c.from).Wait(1).Move(c.to);
        Frames(3);  // the press, then the move's drag
        ASSERT_EQ(downs, 1);
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_NEAR(drags[0].x, (c.to.x - c.from.x) / kWidth, 1e-6f);
        EXPECT_NEAR(X(), c.target * 0.3f, 1e-5f);
        // Held still, every frame closes 30 % of the remaining gap.
        const int n = 10;
        Frames(n);
        // The exponent is n + 1 because the move's own frame already took one step: for target 2
        // the gap is 2 * 0.7^11, about 0.04.
        EXPECT_NEAR(c.target - X(), c.target * std::pow(0.7f, n + 1), 1e-4f);
        EXPECT_EQ(drags.size(), 1u + n);  // a drag value every frame of the hold, moved or not
        Frames(60);
        EXPECT_NEAR(X(), c.target, 1e-4f);
    }
}

// A press takes a new origin twice over: the finger position in the reader and the squad's x in
// the controller. Keeping either old one would pull the squad sideways on the second touch.
TEST_F(SteeringTest, APressAfterAReleaseMeasuresFromTheNewPointAndPosition) {
    BuildSquad(0.0f, 4.0f, 10.0f);
    UIManager::gameState = GameState::GAME;
    // Down on frame 1, move on 2, up on 62, so 80 frames cover the release. The drag aims at 135 /
    // 540 * 4 = 1.
    script().AtFrame(1).Down({270, kMidY}).Wait(1).Move({405, kMidY}).Wait(60).Up({405, kMidY});
    Frames(80);
    ASSERT_EQ(ups, 1);
    EXPECT_FALSE(slide->pressed);
    EXPECT_EQ(slide->moveMagnitudeX, 0.0f);
    const float settled = X();
    EXPECT_NEAR(settled, 1.0f, 1e-4f);
    Frames(5);
    EXPECT_EQ(X(), settled);  // lifted: it stops where it is
    // A new touch far left holding still: no jump towards the old press point.
    script().AtFrame(script().frame() + 1).Down({10, kMidY});
    Frames(10);
    EXPECT_NEAR(X(), settled, 1e-5f);
    // The press point is kept relative to the screen centre, so x 10 becomes -260 and the middle
    // height becomes 0.
    EXPECT_EQ(slide->slidePressedPos, glm::vec3(10 - 270, 0, 0));
    EXPECT_EQ(controller->clickedPosition.x, settled);
    // Dragging a quarter width to the left from there aims a unit left of where the squad was.
    script().AtFrame(script().frame()).Move({10 - 135, kMidY});
    Frames(60);
    EXPECT_NEAR(X(), settled - 1.0f, 1e-4f);
}

// Down and up arrive within one frame, so the reader has to report both; looking just at the final
// finger state would miss the tap.
TEST_F(SteeringTest, ATapWithinOneFrameLeavesNothingPressed) {
    BuildSquad(0.0f, 4.0f, 10.0f);
    UIManager::gameState = GameState::GAME;
    script().AtFrame(1).Down({0, kMidY}).Up({0, kMidY});
    Frames(3);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(slide->pressed);
    EXPECT_TRUE(drags.empty());
    // The next touch is a fresh press at its own point, not a drag from the tap.
    script().AtFrame(script().frame()).Down({kWidth, kMidY});
    Frames(5);
    EXPECT_EQ(downs, 2);
    ASSERT_FALSE(drags.empty());
    // Values do come while the finger rests, but they are all 0; measured from the tap at x 0 they
    // would be 1.
    for (glm::vec2 d : drags) EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(X(), 0.0f);
}

// The finger jumps from 0 to 540 between lift and touch. Taken as one long drag, that would be a
// full width and send the squad towards 4; as a new press it is no movement.
TEST_F(SteeringTest, LiftingAndTouchingAgainWithinOneFrameStartsANewPress) {
    BuildSquad(0.0f, 4.0f, 10.0f);
    UIManager::gameState = GameState::GAME;
    script().AtFrame(1).Down({0, kMidY}).AtFrame(5).Up({0, kMidY}).Down({kWidth, kMidY});
    Frames(10);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(slide->pressed);
    EXPECT_EQ(slide->slidePressedPos.x, kWidth - 270);
    EXPECT_EQ(slide->moveMagnitudeX, 0.0f);
    EXPECT_EQ(X(), 0.0f);
}

TEST_F(SteeringTest, OutsideTheGameNothingMovesOrListens) {
    BuildSquad(6.0f, 4.0f, 10.0f);
    for (GameState s : {GameState::MENU, GameState::LEVELCOMPLETE, GameState::GAMEOVER, GameState::SETTINGS,
                        GameState::GIFT}) {
        UIManager::gameState = s;
        // The touch lifts four frames after it starts, so the 8 frames below finish it and the
        // next state begins with no finger down.
        script().AtFrame(script().frame()).Down({0, kMidY}).Wait(1).Move({kWidth, kMidY}).Wait(3).Up({kWidth, kMidY});
        Frames(8);
    }
    EXPECT_EQ(controller->transform()->position(), glm::vec3(0.0f));
    EXPECT_EQ(downs + ups, 0);
    EXPECT_TRUE(drags.empty());
    EXPECT_FALSE(slide->pressed);
}

TEST_F(SteeringTest, APressBegunBeforeTheGameIsIgnoredUntilLifted) {
    BuildSquad(0.0f, 4.0f, 10.0f);
    script().AtFrame(1).Down({0, kMidY}).Wait(2).Move({kWidth, kMidY});
    // The finger goes down before GAME is set and moves afterwards. As the press was not taken,
    // its drag and its lift are dropped too: ups stays 0 while the next press counts.
    Frames(2);
    UIManager::gameState = GameState::GAME;
    Frames(5);
    EXPECT_EQ(downs, 0);
    EXPECT_TRUE(drags.empty());
    script().AtFrame(script().frame()).Up({kWidth, kMidY}).Wait(1).Down({270, kMidY});
    Frames(3);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
}

TEST_F(SteeringTest, RunsForwardAlongTheWorldAxisWithTheRunningPose) {
    BuildSquad(6.0f, 4.0f, 10.0f);
    Frames(1);
    platform::Animator* anim = Find("Model")->GetComponent<platform::Animator>();
    EXPECT_EQ(anim->GetFloat("Move"), 0.0f);
    controller->transform()->SetEulerAngles({0, 90, 0});  // facing +x: the run still goes along +z
    UIManager::gameState = GameState::GAME;
    Frames(60);
    const glm::vec3 p = controller->transform()->position();
    EXPECT_NEAR(p.z, 6.0f, 1e-3f);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_EQ(anim->GetFloat("Move"), 1.0f);
}

// Running stops with SetEnabled(false), but steering comes from the drag event calling
// GetSlideValue, and that call still reaches a disabled component. Disabling the controller
// therefore does not hold x still.
TEST_F(SteeringTest, ADisabledControllerStopsRunningButStillSteers) {
    BuildSquad(6.0f, 2.0f, 10.0f);
    UIManager::gameState = GameState::GAME;
    Frames(10);
    controller->SetEnabled(false);
    const float z = controller->transform()->position().z;
    script().AtFrame(script().frame()).Down({0, kMidY}).Wait(1).Move({kWidth, kMidY});
    Frames(60);
    EXPECT_EQ(controller->transform()->position().z, z);
    EXPECT_NEAR(X(), 2.0f, 1e-4f);
}

// A bound method must fit the arguments of its event, and this is checked when the document is
// added, before a scene is built. StoreClickedPosition suits onMouseDown but takes no drag value.
TEST_F(SteeringTest, ADragCallToAMethodWithoutADragValueIsABadDocument) {
    const char* doc = R"({"objects": [{"name": "Player", "components": [{"type": "PlayerController"}]},
        {"name": "Input", "components": [{"type": "SlideInput", "onMouseDrag": [
            {"target": "@Player", "component": "PlayerController", "method": "StoreClickedPosition"}]}]}]})";
    platform::LogCapture log;
    EXPECT_EQ(engine->assets().AddDocument("scenes/bad.json", doc), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "onMouseDrag/0"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "taking a drag value"));
}

TEST_F(SteeringTest, TheSpinnerTurnsAboutTheVerticalAxisInEveryState) {
    platform::GameObject* go = engine->scene().CreateObject("Spinner");
    go->transform().SetPosition({3, 2, 1});
    go->transform().SetEulerAngles({20, 0, 0});
    go->AddComponent<CamerRoatation>()->speed = 45.0f;
    Frames(120);  // two seconds in the menu
    // 45 degrees per second for two seconds is 90. The turn stands on the left of the product, so
    // it is about the world's vertical axis and the 20 degree tilt is carried round with it.
    const glm::quat expected =
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * platform::QuatFromEuler({20, 0, 0});
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), expected)), 1.0f, 1e-4f);
    EXPECT_EQ(go->transform().position(), glm::vec3(3, 2, 1));
}

// The progress bar's value against a road whose finish chunk begins at `finishZ` (0: the finish alone).
TEST_F(SteeringTest, ProgressIsTheTravelledShareOfTheWayToTheFinish) {
    struct Case {
        float chunkLength;  // one chunk before the finish; 0 for none
        float startZ, atZ;
        float expected;
    };
    // The value is (atZ - startZ) / (finish z - startZ): (70 - 20) / (120 - 20) = 0.5. It is not
    // capped past the finish, as 180 / 120 = 1.5 shows. With no chunk before the finish the way
    // has no length, and 0 is expected instead of a division by zero.
    const Case cases[] = {
        {120, 0, 0, 0.0f},   {120, 0, 120, 1.0f}, {120, 0, 180, 1.5f},
        {120, 20, 70, 0.5f}, {0, 0, 0, 0.0f},     {0, 0, 5, 0.0f},  // a road of the finish chunk alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.chunkLength << " " << c.startZ << " " << c.atZ);
        TearDown();
        SetUp();
        engine->assets().AddDocument("templates/piece.json",
                                     json({{"objects", {{{"name", "piece"},
                                                         {"components", {{{"type", "RoadChunk"},
                                                                          {"length", c.chunkLength}}}}}}}})
                                         .dump());
        const json chunks = c.chunkLength > 0 ? json::array({"piece"}) : json::array();
        const json road = {{"objects",
                            {{{"name", "Road"},
                              {"components",
                               {{{"type", "RoadManager"},
                                 {"finishChunk", "piece"},
                                 {"levelSequences", {{{"chunks", chunks}}}}}}}}}}};
        const platform::TemplateDoc* doc = engine->assets().AddDocument("scenes/road.json", road.dump());
        ASSERT_NE(doc, nullptr) << engine->assets().lastError();
        ASSERT_TRUE(engine->assets().BuildScene(*doc, engine->scene()));
        BuildSquad(0.0f, 1.0f, 10.0f);
        // The start must be in place before the first frame, during which it is recorded; the
        // later jump to atZ makes the distance travelled.
        controller->transform()->SetPosition({0, 0, c.startZ});
        std::vector<float> values;
        UIManager::updateProgressBarDelegate.Add(this, "bar", [&values](float v) { values.push_back(v); });
        Frames(1);
        controller->transform()->SetPosition({0, 0, c.atZ});
        UIManager::gameState = GameState::GAME;
        Frames(1);
        // The list is static and the handler refers to the local values, so it is removed before
        // an ASSERT could leave the scope early.
        UIManager::updateProgressBarDelegate.Remove(this, "bar");
        ASSERT_EQ(values.size(), 1u);
        EXPECT_NEAR(values[0], c.expected, 1e-6f);
    }
}

TEST(VectorExtensionTest, ReplacesOnlyTheGivenComponents) {
    const glm::vec3 v(1, 2, 3);
    EXPECT_EQ(VectorExtension::With(v), v);
    EXPECT_EQ(VectorExtension::With(v, 9.0f), glm::vec3(9, 2, 3));
    EXPECT_EQ(VectorExtension::With(v, std::nullopt, 8.0f), glm::vec3(1, 8, 3));
    EXPECT_EQ(VectorExtension::With(v, std::nullopt, std::nullopt, 7.0f), glm::vec3(1, 2, 7));
    EXPECT_EQ(VectorExtension::With(v, 4.0f, 5.0f, 6.0f), glm::vec3(4, 5, 6));
}

}  // namespace
}  // namespace game

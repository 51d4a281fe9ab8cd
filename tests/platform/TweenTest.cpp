/*
 * Drives the tween system through a real engine, one frame at a time, and checks what lands on the
 * objects' transforms. A test creates objects, starts tweens on them, steps the clock with a
 * chosen frame time and compares the values read back with hand-computed ones. Handles,
 * IsTweening, ActiveCount and completion counters show whether a tween ended, and whether it did
 * so by finishing, by being replaced, by a kill or with its object. Order matters: a tween started
 * between frames is charged the whole next frame, while one started from an Update or a completion
 * callback begins with no time on it in that frame.
 */
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // Engine's configuration holds these by unique_ptr
#include "platform/haptics/Haptics.h"
#include "platform/settings/SettingsStore.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// Compares axis by axis so that a failure names the axis. EXPECT rather than ASSERT lets all three
// axes report in one run.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Lets a test run its own code inside a frame, where game code would start tweens or destroy
// objects. That timing differs from acting between two RunFrame calls, which is why several tests
// need it.
class UpdateHook : public Component {
public:
    void Update() override {
        // Calling an empty std::function throws, so a hook that is not set yet, or was reset to
        // nullptr, has to be skipped.
        if (onUpdate) onUpdate();
    }
    // The lambdas stored here capture locals of the test body by reference. They stay valid
    // because frames are run only from within that body.
    std::function<void()> onUpdate;
};

// GoogleTest builds a new fixture for each test, so objects, tweens and the clock start fresh.
// Cases looped inside one test do share the engine, which is why they create new objects per case.
class TweenTest : public testing::Test {
protected:
    GameObject* Make(const char* name = "box", Transform* parent = nullptr) {
        return engine.scene().CreateObject(name, parent);
    }
    TweenSystem& tweens() { return engine.tweens(); }
    // Most callers pass 0.25 or 0.125, which binary floats hold exactly. The frame times then add
    // up without rounding, and a test can name the very frame on which a tween ends.
    void RunFrames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
    // One axis is enough here, since the tests that use it scale uniformly.
    float ScaleX(GameObject* go) const { return go->transform().localScale().x; }

    Engine engine;
};

// Every property: not there one frame before the end, exactly there on the frame where 1 s has passed
// (sixty 1/60 s frames), completion once, nothing left running.
TEST_F(TweenTest, EachPropertyReachesItsTargetOnTheLastFrameAndCompletesOnce) {
    struct Case {
        const char* name;
        std::function<TweenHandle(TweenSystem&, GameObject*)> start;
        // Reads back the property the tween drives, in the space where the expected value is
        // easiest to state. MoveY, for example, is read locally to prove that x and z stayed put.
        std::function<glm::vec3(GameObject*)> read;
        glm::vec3 expected;
        bool exact;  // values set directly in local space land exactly; world ones go through a matrix
    };
    const std::vector<Case> cases = {
        {"MoveTo", [](TweenSystem& t, GameObject* g) { return t.MoveTo(g, {12, 1, -3}, 1.0f); },
         [](GameObject* g) { return g->transform().position(); }, {12, 1, -3}, false},
        {"MoveLocal", [](TweenSystem& t, GameObject* g) { return t.MoveLocal(g, {1.3f, -2.7f, 0.1f}, 1.0f); },
         [](GameObject* g) { return g->transform().localPosition(); }, {1.3f, -2.7f, 0.1f}, true},
        {"MoveLocalY keeps x and z", [](TweenSystem& t, GameObject* g) { return t.MoveLocalY(g, 3.0f, 1.0f); },
         [](GameObject* g) { return g->transform().localPosition(); }, {4, 3, 6}, true},
        // The parent only turns about Y, so the world height is the local height and x, z stay local.
        {"MoveY keeps x and z", [](TweenSystem& t, GameObject* g) { return t.MoveY(g, 3.0f, 1.0f); },
         [](GameObject* g) { return g->transform().localPosition(); }, {4, 3, 6}, false},
        {"AnchorTo keeps z", [](TweenSystem& t, GameObject* g) { return t.AnchorTo(g, {-50, 120}, 1.0f); },
         [](GameObject* g) { return g->transform().localPosition(); }, {-50, 120, 6}, true},
        {"ScaleTo uniform", [](TweenSystem& t, GameObject* g) { return t.ScaleTo(g, 2.5f, 1.0f); },
         [](GameObject* g) { return g->transform().localScale(); }, {2.5f, 2.5f, 2.5f}, true},
        {"ScaleTo per axis", [](TweenSystem& t, GameObject* g) { return t.ScaleTo(g, glm::vec3(1, 0.2f, 3), 1.0f); },
         [](GameObject* g) { return g->transform().localScale(); }, {1, 0.2f, 3}, true},
        {"RotateLocalTo", [](TweenSystem& t, GameObject* g) { return t.RotateLocalTo(g, {0, 90, 0}, 1.0f); },
         [](GameObject* g) { return g->transform().localEulerAngles(); }, {0, 90, 0}, false},
        // The parent is turned 90 degrees about Y, so 180 in the world is 90 locally.
        {"RotateTo", [](TweenSystem& t, GameObject* g) { return t.RotateTo(g, {0, 180, 0}, 1.0f); },
         [](GameObject* g) { return g->transform().localEulerAngles(); }, {0, 90, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair per case keeps the pose left by the previous tween out of the next start
        // value.
        GameObject* parent = Make("parent");
        parent->transform().SetPosition({10, 0, 0});
        // The offset and the quarter turn make world and local values differ, so a tween that
        // mixed up the two spaces would miss its target.
        parent->transform().SetEulerAngles({0, 90, 0});
        GameObject* go = Make("box", &parent->transform());
        // x and z are non-zero so that a single-axis tween that wrote 0 into them would be caught.
        go->transform().SetLocalPosition({4, 0, 6});
        int completed = 0;
        TweenHandle h = c.start(tweens(), go).SetEase(Ease::InOutSine).OnComplete([&] { ++completed; });
        // Up to 59/60 s. With InOutSine the part still to go is sin²(π/120), about 0.0007 of the
        // distance, so a move of 3 units is still about 0.002 short, well above the 1e-4 checked
        // below.
        for (int i = 0; i < 59; ++i) engine.RunFrame(1.0f / 60.0f);
        EXPECT_TRUE(h.IsActive());
        EXPECT_TRUE(tweens().IsTweening(go));
        EXPECT_GT(glm::length(c.read(go) - c.expected), 1e-4f) << "arrived a frame early";
        // Sixty floats of 1/60 need not sum to exactly 1, yet the tween has to count as finished
        // on this frame and not one later.
        engine.RunFrame(1.0f / 60.0f);
        if (c.exact)
            EXPECT_EQ(c.read(go), c.expected);
        else
            ExpectVecNear(c.read(go), c.expected, 1e-3f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(tweens().IsTweening(go));
        // One more frame shows that the finished tween is really gone and does not report a second
        // time.
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(completed, 1);
    }
}

// Angles read back in [0, 360): a box tilted to -10 degrees reads 350. A wiggle from there to 8 degrees must
// sweep the 18 degrees between, not the 342 the other way round.
TEST_F(TweenTest, RotationTurnsTheShortWayOnEachAxis) {
    // Maps a reading in [0, 360) to (-180, 180], so 350 becomes -10 and the extremes of the swing
    // can be compared as plain numbers.
    auto signedAngle = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    GameObject* box = Make("GiftBox");
    box->transform().SetLocalEulerAngles({0, 0, -10});
    // An ASSERT, because the sweep below proves nothing unless the start angle really reads back
    // as 350.
    ASSERT_NEAR(box->transform().localEulerAngles().z, 350.0f, 1e-3f);
    tweens().RotateLocalTo(box, {0, 0, 8}, 0.5f).SetEase(Ease::InOutSine).SetLoops(LoopType::PingPong);
    float lowest = 0.0f, highest = 0.0f;
    // 40 frames of 0.0625 s are 2.5 s, or five runs of eight frames. Frames 8, 24 and 40 land on 8
    // degrees, 16 and 32 on -10, so both ends are sampled exactly. A sweep the long way would pass
    // near 180 and push the extremes far outside.
    for (int i = 0; i < 40; ++i) {
        engine.RunFrame(0.0625f);
        const float z = signedAngle(box->transform().localEulerAngles().z);
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    EXPECT_NEAR(lowest, -10.0f, 0.01f);
    EXPECT_NEAR(highest, 8.0f, 0.01f);

    GameObject* door = Make("LeftDoor");
    tweens().RotateTo(door, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);  // the same as -90: a quarter turn
    RunFrames(2, 0.25f);
    // Half of a linear quarter turn from 0 towards -90. Going the long way to 270 would give 135
    // here.
    EXPECT_NEAR(signedAngle(door->transform().eulerAngles().y), -45.0f, 1e-3f);
    RunFrames(2, 0.25f);
    EXPECT_NEAR(door->transform().eulerAngles().y, 270.0f, 1e-3f);
}

// Each case moves from 0 to 4 in 1 s and is sampled at half time. OutQuad gives 1 - 0.5² = 0.75 of
// the way, so y is 3; InCubic gives 0.5³ = 0.125, so y is 0.5.
TEST_F(TweenTest, TheCurveShapesTheMiddleAndOutQuadIsTheDefault) {
    struct Case {
        const char* name;
        // When false, SetEase is not called and the ease field is ignored, so the case shows what
        // a tween does by default.
        bool setEase;
        Ease ease;
        float atHalf;
    };
    for (Case c : {Case{"default", false, Ease::Linear, 0.75f}, Case{"Linear", true, Ease::Linear, 0.5f},
                   Case{"OutQuad", true, Ease::OutQuad, 0.75f}, Case{"InQuad", true, Ease::InQuad, 0.25f},
                   Case{"InCubic", true, Ease::InCubic, 0.125f}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make();
        TweenHandle h = tweens().MoveLocalY(go, 4.0f, 1.0f);
        if (c.setEase) h.SetEase(c.ease);
        RunFrames(2, 0.25f);
        EXPECT_FLOAT_EQ(go->transform().localPosition().y, 4.0f * c.atHalf);
        RunFrames(2, 0.25f);
        // Compared exactly: whatever the curve, the last frame has to land on the target itself
        // and not on a rounded product.
        EXPECT_EQ(go->transform().localPosition().y, 4.0f);
    }
}

// The delay holds the object still, and the start value is whatever it is when the delay ends.
TEST_F(TweenTest, DelayWaitsOnceAndTheStartValueIsReadWhenTheTweenBegins) {
    GameObject* go = Make();
    int completed = 0;
    // The timeline is 0.5 s of waiting, then two runs of 1 s, which makes ten frames of 0.25 s in
    // all.
    tweens().MoveLocalY(go, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2).OnComplete([&] {
        ++completed;
    });
    engine.RunFrame(0.25f);
    EXPECT_EQ(go->transform().localPosition().y, 0.0f);
    go->transform().SetLocalPosition({0, 4, 0});  // moved by game code while the tween waits
    // The delay runs out on this frame. The tween reads 4 as its start and has made no progress
    // yet, so y stays at 4.
    engine.RunFrame(0.25f);
    EXPECT_EQ(go->transform().localPosition().y, 4.0f);
    // Half of the way from 4 to 10 gives 7. Had the start been read at creation, when y was 0,
    // this would be 5.
    RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 7.0f);
    engine.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 8.5f);
    // The second run starts over from the start value at once: the delay does not come back.
    engine.RunFrame(0.25f);
    // The frame that ends the first run already shows the start of the second, so with Restart the
    // target 10 is not seen between runs.
    EXPECT_EQ(go->transform().localPosition().y, 4.0f);
    RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 7.0f);
    // The end of the first run is not a completion; the callback belongs to the end of the last
    // one.
    EXPECT_EQ(completed, 0);
    RunFrames(2, 0.25f);
    EXPECT_EQ(go->transform().localPosition().y, 10.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessPingPongKeepsBouncingAndNeverCompletes) {
    GameObject* go = Make();
    int completed = 0;
    // SetLoops with a type and no count loops without end, so the object's scale bounces between 1
    // and 3 until something stops it.
    TweenHandle h = tweens().ScaleTo(go, 3.0f, 0.5f).SetEase(Ease::Linear).SetLoops(LoopType::PingPong).OnComplete([&] {
        ++completed;
    });
    for (int frame = 1; frame <= 80; ++frame) {  // 20 s
        engine.RunFrame(0.125f);
        const float phase = std::fmod(frame * 0.125f, 1.0f);  // one bounce there and back per second
        // Rises 2 units in half a second and falls back in the next half. Frame 3 has phase 0.375
        // and expects 1 + 1.5 = 2.5; frame 6 has phase 0.75 and expects 3 - 1 = 2.
        const float expected = phase <= 0.5f ? 1.0f + 4.0f * phase : 3.0f - 4.0f * (phase - 0.5f);
        // ASSERT stops at the first wrong frame, since a drift would make the frames after it fail
        // as well.
        ASSERT_NEAR(ScaleX(go), expected, 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(h.IsActive());
}

// The final value depends on type and parity: Restart ends on the target 3, PingPong ends on 3
// after an odd number of runs and back on 1 after an even number. A count of 0 is treated as one
// run.
TEST_F(TweenTest, FiniteLoopsCompleteOnceOnTheirLastRun) {
    struct Case {
        int runs;
        LoopType type;
        float midSecondRun;  // value half-way through the second run
        float final;
    };
    for (Case c : {Case{3, LoopType::Restart, 2.0f, 3.0f}, Case{2, LoopType::PingPong, 2.0f, 1.0f},
                   Case{3, LoopType::PingPong, 2.0f, 3.0f}, Case{0, LoopType::Restart, 3.0f, 3.0f}}) {
        SCOPED_TRACE(c.runs);
        GameObject* go = Make("looping");
        int completed = 0;
        TweenHandle h = tweens().ScaleTo(go, 3.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.runs, c.type).OnComplete(
            [&] { ++completed; });
        // A run of 0.5 s takes two frames. Three runs end on frame 6, and a count below 1 is
        // raised to one run, ending on frame 2.
        const int lastFrame = (c.runs < 1 ? 1 : c.runs) * 2;  // 0.25 s frames
        for (int frame = 1; frame < lastFrame; ++frame) {
            engine.RunFrame(0.25f);
            // Frame 3 is 0.75 s, half-way through the second run. With a count of 0 the loop stops
            // after frame 1, so that case's mid value is not checked.
            if (frame == 3) {
                EXPECT_FLOAT_EQ(ScaleX(go), c.midSecondRun);
            }
        }
        EXPECT_EQ(completed, 0);
        engine.RunFrame(0.25f);
        EXPECT_EQ(ScaleX(go), c.final);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.IsActive());
        // Two more seconds, long enough for a further run to show up as a changed scale or a
        // second completion.
        RunFrames(8, 0.25f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(ScaleX(go), c.final);
    }
}

// A popup opens (scale 0 to 1 over 0.8 s); 0.3 s in, the player closes it (to 0 over 1 s). The close takes
// over from the scale on screen, the open never reports completion, and the popup ends shut.
TEST_F(TweenTest, ALaterTweenOfTheSamePropertyTakesOverFromTheCurrentValue) {
    GameObject* popup = Make("PopupOpen");
    popup->transform().SetLocalScale(glm::vec3(0.0f));
    int opened = 0;
    int closed = 0;
    TweenHandle open = tweens().ScaleTo(popup, 1.0f, 0.8f).OnComplete([&] { ++opened; });
    TweenHandle close;
    auto* hook = Make("button")->AddComponent<UpdateHook>();
    hook->onUpdate = [&] {
        // The close is started during the third frame's Update, with the open still running. The
        // open still supplies the value for that frame, and the close then begins from it.
        if (engine.time().frameCount == 3) close = tweens().ScaleTo(popup, 0.0f, 1.0f).OnComplete([&] { ++closed; });
    };
    RunFrames(3, 0.1f);
    // At 0.3 s the open is 0.375 of the way in time, and OutQuad turns that into 1 - 0.625² =
    // about 0.609.
    const float onScreen = EaseValue(Ease::OutQuad, engine.time().time / 0.8f);
    EXPECT_NEAR(ScaleX(popup), onScreen, 1e-5f);  // no jump back to 0 and none forward to 1
    EXPECT_FALSE(open.IsActive());
    EXPECT_TRUE(close.IsActive());

    float previous = ScaleX(popup);
    // Frames 4 to 12 cover 0.9 s of the close. The strict comparison fails if the replaced open
    // wrote even one more value, since that would push the scale up again.
    for (int frame = 4; frame <= 12; ++frame) {
        engine.RunFrame(0.1f);
        EXPECT_LT(ScaleX(popup), previous) << "frame " << frame;
        previous = ScaleX(popup);
    }
    EXPECT_EQ(closed, 0);
    engine.RunFrame(0.1f);  // 1 s after the close began
    EXPECT_EQ(ScaleX(popup), 0.0f);
    EXPECT_EQ(closed, 1);
    // Runs well past the 0.8 s at which the open would have finished, so a late callback or a late
    // write from it would show.
    RunFrames(10, 0.1f);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(ScaleX(popup), 0.0f);
}

// The newest tween wins even over one still in its delay; tweens that write other values leave each
// other alone.
TEST_F(TweenTest, TakeOverFollowsTheValuesEachTweenWrites) {
    // Both starters receive both objects, so a case can aim the second tween at the other object.
    // firstSurvives says whether the first tween keeps running and reports its completion.
    struct Case {
        const char* name;
        std::function<TweenHandle(TweenSystem&, GameObject*, GameObject*)> first;
        std::function<TweenHandle(TweenSystem&, GameObject*, GameObject*)> second;
        bool firstSurvives;
    };
    // Float tweens write through a setter and not to a transform property, so two of them on the
    // same object have nothing in common to fight over.
    auto noop = [](float) {};
    const std::vector<Case> cases = {
        {"delayed scale, then scale", [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 1, 1).SetDelay(0.5f); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 0, 0.2f); }, false},
        {"height, then anchor", [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveLocalY(g, 5, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.AnchorTo(g, {1, 1}, 1); }, false},
        {"local height, then world height", [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveLocalY(g, 5, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveY(g, 1, 1); }, false},
        {"world height, then scale", [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveY(g, 5, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 2, 1); }, true},
        {"anchor, then height", [](TweenSystem& t, GameObject* g, GameObject*) { return t.AnchorTo(g, {1, 1}, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveLocalY(g, 5, 1); }, false},
        {"world move, then local move", [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveTo(g, {1, 2, 3}, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveLocal(g, {3, 2, 1}, 1); }, false},
        {"world turn, then local turn", [](TweenSystem& t, GameObject* g, GameObject*) { return t.RotateTo(g, {0, 90, 0}, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.RotateLocalTo(g, {0, 45, 0}, 1); }, false},
        {"move, then scale", [](TweenSystem& t, GameObject* g, GameObject*) { return t.MoveLocal(g, {1, 2, 3}, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 2, 1); }, true},
        {"scale, then turn", [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 2, 1); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.RotateLocalTo(g, {0, 45, 0}, 1); }, true},
        {"scale of another object", [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 2, 1); },
         [](TweenSystem& t, GameObject*, GameObject* o) { return t.ScaleTo(o, 3, 1); }, true},
        {"two floats", [noop](TweenSystem& t, GameObject* g, GameObject*) { return t.FloatTo(g, 0, 1, 1, noop); },
         [noop](TweenSystem& t, GameObject* g, GameObject*) { return t.To(g, 1, 0, 1, noop); }, true},
        {"a chain: a short scale, then a delayed one", [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 2, 0.25f); },
         [](TweenSystem& t, GameObject* g, GameObject*) { return t.ScaleTo(g, 3, 1).SetDelay(0.5f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make("a");
        GameObject* other = Make("b");
        bool firstCompleted = false;
        TweenHandle first = c.first(tweens(), go, other).OnComplete([&] { firstCompleted = true; });
        TweenHandle second = c.second(tweens(), go, other);
        // At 0.125 s the chained case still has both tweens active: the short scale ends at 0.25
        // s, before the delayed one begins at 0.5 s. A take-over therefore waits until the newer
        // tween begins, while an older one still in its delay is dropped at that point.
        engine.RunFrame(0.125f);
        EXPECT_EQ(first.IsActive(), c.firstSurvives);
        EXPECT_TRUE(second.IsActive());
        // Two more seconds outlast the longest pair, 0.5 s of delay plus 1 s, so a surviving first
        // tween has had time to complete.
        RunFrames(16, 0.125f);
        EXPECT_EQ(firstCompleted, c.firstSurvives);
        EXPECT_FALSE(tweens().IsTweening(go));
    }
}

// Steps chained by delay or by completion callback: each picks up the exact value the previous one left.
TEST_F(TweenTest, CallbacksRunAfterTheFinalValueInCreationOrderAndMayStartTheNextStep) {
    GameObject* go = Make();
    std::vector<std::string> log;
    tweens().ScaleTo(go, 2.0f, 0.5f).OnComplete([&] {
        log.push_back("scale done at " + std::to_string(ScaleX(go)));
        // Started from inside a callback, while the system is still going through its tweens. It
        // begins at the final 2 just written and makes its first progress on the next frame.
        tweens().ScaleTo(go, 1.0f, 0.5f).OnComplete([&] { log.push_back("shrink done"); });
        EXPECT_TRUE(tweens().IsTweening(go));
    });
    tweens().MoveLocalY(go, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("rise done"); });
    // Its delay ends on the frame the first rise finishes. It was created later, so it begins from
    // the 1 that rise has just written.
    tweens().MoveLocalY(go, 3.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        log.push_back("second rise done");
    });

    RunFrames(2, 0.25f);
    // Both end on the same frame and report in the order they were created. The logged 2.000000
    // proves that the final value is in place before the callback runs.
    EXPECT_EQ(log, (std::vector<std::string>{"scale done at 2.000000", "rise done"}));
    EXPECT_EQ(go->transform().localPosition().y, 1.0f);
    engine.RunFrame(0.25f);
    // The shrink is at half time: 2 - 0.75 = 1.25 with the default OutQuad.
    EXPECT_FLOAT_EQ(ScaleX(go), 2.0f - EaseValue(Ease::OutQuad, 0.5f));
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 2.0f);
    engine.RunFrame(0.25f);
    EXPECT_EQ(ScaleX(go), 1.0f);
    EXPECT_EQ(go->transform().localPosition().y, 3.0f);
    // The second rise reports before the shrink, although both end on this frame, because the
    // shrink was created later, inside the callback.
    EXPECT_EQ(log, (std::vector<std::string>{"scale done at 2.000000", "rise done", "second rise done", "shrink done"}));
}

// A world-height tween under a raised, stretched parent reaches the world height, not the local one. Restarted
// every frame (scenery that follows a moving target), each restart takes over from where the last frame
// left it, so the object glides in and x and z never move.
TEST_F(TweenTest, WorldHeightUnderAStretchedParentAndRestartedEveryFrame) {
    GameObject* parent = Make("chunk");
    // World height is 5 + 2 × local height here, so world 1 needs local (1 - 5) / 2 = -2. A tween
    // that wrote 1 straight into the local height would end at world 7.
    parent->transform().SetPosition({0, 5, 0});
    parent->transform().SetLocalScale({1, 2, 1});
    GameObject* go = Make("rock", &parent->transform());
    go->transform().SetLocalPosition({1.25f, 0, -7.5f});

    tweens().MoveY(go, 1.0f, 0.5f);
    RunFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(go->transform().position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(go->transform().localPosition().y, -2.0f, 1e-5f);

    auto* hook = Make("follower")->AddComponent<UpdateHook>();
    hook->onUpdate = [&] { tweens().MoveY(go, -15.0f, 0.1f).SetEase(Ease::Linear); };
    float previous = go->transform().position().y;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrame(1.0f / 60.0f);
        const float y = go->transform().position().y;
        // Not a strict comparison, because the first restart only begins on its frame and leaves
        // the height at 1.
        EXPECT_LE(y, previous) << "frame " << frame;
        previous = y;
        // Without the take-over the restarts would pile up, one more per frame, and fight over the
        // same height.
        EXPECT_LE(tweens().ActiveCount(), 1u) << "each restart replaces the last one";
        // A tween begins on its first frame at its start value; from the next frame it has run one frame
        // (a sixth of 0.1 s) before its successor takes over: a sixth of the remaining way per frame.
        if (frame == 5) EXPECT_NEAR(y, -15.0f + 16.0f * std::pow(5.0f / 6.0f, 5.0f), 1e-3f);
    }
    EXPECT_NEAR(previous, -15.0f, 1e-4f);
    EXPECT_EQ(go->transform().localPosition().x, 1.25f);
    EXPECT_EQ(go->transform().localPosition().z, -7.5f);
}

// Covers three ways for an object to go: destroyed between frames together with its parent,
// destroyed in mid-frame, and removed by a scene load. In none of them may a completion callback
// run.
TEST_F(TweenTest, TweensEndSilentlyWithTheirObject) {
    int callbacks = 0;
    auto count = [&] { ++callbacks; };

    GameObject* parent = Make("parent");
    GameObject* child = Make("child", &parent->transform());
    TweenHandle onChild = tweens().MoveLocal(child, {1, 1, 1}, 0.5f).OnComplete(count);
    TweenHandle onParent = tweens().ScaleTo(parent, 2.0f, 0.5f).OnComplete(count);
    float lastSet = -1.0f;
    // A float tween touches no transform, so its object only decides how long it lives. It has to
    // end with the child, or the setter could go on writing for an object that is gone.
    TweenHandle fade = tweens().FloatTo(child, 0.0f, 1.0f, 0.5f, [&](float v) { lastSet = v; }).OnComplete(count);
    engine.RunFrame(0.125f);
    const float setBeforeDestroy = lastSet;
    engine.scene().Destroy(parent);
    RunFrames(8, 0.125f);
    EXPECT_FALSE(onChild.IsActive());
    EXPECT_FALSE(onParent.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // The setter is not called again after the destroy, not even with a last value.
    EXPECT_EQ(lastSet, setBeforeDestroy);

    // Destroyed during the very frame the tween would have finished.
    GameObject* go = Make("dying");
    auto* hook = Make("killer")->AddComponent<UpdateHook>();
    tweens().ScaleTo(go, 2.0f, 0.25f).OnComplete(count);
    engine.RunFrame(0.125f);
    // The tween reaches 0.25 s on the next frame, but the object is destroyed in that frame's
    // Update. The destroy wins and the tween does not report.
    hook->onUpdate = [&] { engine.scene().Destroy(go); };
    engine.RunFrame(0.125f);
    // The lambda would otherwise destroy the same object again on later frames through a stale
    // pointer.
    hook->onUpdate = nullptr;

    // A scene load removes the objects and with them their tweens.
    GameObject* inScene = Make("in scene");
    GameObject* survivor = Make("survivor");
    survivor->dontDestroyOnLoad = true;
    tweens().MoveLocalY(inScene, 2.0f, 0.5f).OnComplete(count);
    int survivorDone = 0;
    tweens().MoveLocalY(survivor, 2.0f, 0.5f).OnComplete([&] { ++survivorDone; });
    engine.RunFrame(0.125f);
    engine.scene().ClearForLoad();
    RunFrames(8, 0.125f);

    EXPECT_EQ(callbacks, 0);
    // The load ends tweens with their objects and does not clear the system as a whole, so the
    // survivor's tween runs on and completes.
    EXPECT_EQ(survivorDone, 1);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutItsCallback) {
    GameObject* go = Make();
    GameObject* other = Make("other");
    int callbacks = 0;
    TweenHandle move = tweens().MoveLocalY(go, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; });
    TweenHandle scale = tweens().ScaleTo(go, 2.0f, 1.0f).OnComplete([&] { ++callbacks; });
    TweenHandle fade = tweens().FloatTo(go, 0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { ++callbacks; });
    TweenHandle elsewhere = tweens().ScaleTo(other, 2.0f, 1.0f);
    engine.RunFrame(0.25f);
    move.Kill();
    EXPECT_FALSE(move.IsActive());
    // The scale and the float tween still belong to the object, so killing one handle has not
    // cleared it.
    EXPECT_TRUE(tweens().IsTweening(go));
    RunFrames(2, 0.25f);
    // Killed after 0.25 s of a linear 4 units in 1 s, so y rests at 1 and neither jumps on to 4
    // nor falls back to 0.
    EXPECT_EQ(go->transform().localPosition().y, 1.0f);  // stays where the kill found it

    // Kill with an object ends each tween started for it, the float one included, and leaves other
    // objects alone.
    tweens().Kill(go);
    EXPECT_FALSE(tweens().IsTweening(go));
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    move.SetEase(Ease::InBack).SetDelay(1).OnComplete([&] { ++callbacks; }).Kill();  // dead handle: no-ops
    // A default-made handle refers to no tween and has to behave like a dead one: inactive, and
    // its setters can still be chained.
    TweenHandle empty;
    EXPECT_FALSE(empty.IsActive());
    empty.SetLoops(3).Kill();
    RunFrames(8, 0.25f);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, FloatTweensFeedTheirSetterAndZeroDurationsFinishAtTheNextTick) {
    std::vector<float> values;
    int completed = 0;
    // Without an owning object there is nothing whose end could stop the tween, so it runs for its
    // full duration.
    tweens().To(nullptr, 10.0f, 20.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    RunFrames(5, 0.25f);
    // Five frames but four values: the start value 10 is not sent, the first call already carries
    // the first step, and nothing is sent after the end.
    EXPECT_EQ(values, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));
    EXPECT_EQ(completed, 1);

    GameObject* go = Make();
    tweens().MoveLocal(go, {1, 2, 3}, 0.0f).OnComplete([&] { ++completed; });
    // Even with no duration the tween waits for the tick, so the caller sees the old position
    // until a frame has run.
    EXPECT_EQ(go->transform().localPosition(), glm::vec3(0.0f));
    // No time passes in this frame, and the tween still has to finish. Dividing elapsed time by
    // duration would be 0 / 0 here, and the resulting NaN would fail the comparison below.
    engine.RunFrame(0.0f);
    EXPECT_EQ(go->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(completed, 2);
}

}  // namespace
}  // namespace platform

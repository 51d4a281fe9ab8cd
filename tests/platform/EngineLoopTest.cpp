// The frame loop: the fixed-step accumulator and its cap, frame time, and the order of the end-of-frame
// phases (destroy, scene switch, host messages, render).
#include "platform/Engine.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/data/AssetLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/host/HostMessageQueue.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

using testing::ElementsAre;

// One log shared by the probes and the tests, since a component has no pointer to the fixture. The
// static lives as long as the process, so whatever a test leaves behind would show up in the next
// one unless cleared.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes each engine callback to the shared log as "name:Phase", so a test can compare the order
// of a whole frame with one list. onUpdate lets a test act from the middle of the Update phase.
class LoopProbe : public Component {
public:
    void Awake() override { Events().push_back(name() + ":Awake"); }
    void FixedUpdate() override {
        const Time& t = engine().time();
        // The flag is read while the callback runs, because it is false again once the frame is
        // over.
        Events().push_back(name() + ":FixedUpdate" + (t.inFixedStep ? " in step" : " outside step"));
        ++fixedUpdates;
    }
    void Update() override {
        Events().push_back(name() + ":Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { Events().push_back(name() + ":OnDestroy"); }
    void Hello(const std::string& payload) { Events().push_back(name() + ":Hello " + payload); }
    // Makes Hello reachable by its name, which is how a queued host message addresses it.
    static void Describe(FieldList<LoopProbe>& f) { f.Message("Hello", &LoopProbe::Hello); }
    std::function<void(LoopProbe&)> onUpdate;
    int fixedUpdates = 0;
};

// Initialising this constant registers the type before a test body runs. The scene document below
// names "LoopProbe" as text and needs that entry, while components added from code go through the
// template.
const bool kRegistered = [] {
    TypeRegistry::Get().Register<LoopProbe>("LoopProbe");
    return true;
}();

TEST(FixedStepTest, AccumulatorRunsDueStepsAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        std::vector<int> steps;
        float accumulatorAfter;
    };
    const float k = Time::kFixedDeltaTime;
    const int cap = Time::kMaxFixedStepsPerFrame;
    // The numbers follow from a step of 0.02. 0.05 gives two steps and leaves 0.01. A frame of k *
    // (cap + 1) runs cap steps and leaves nothing, so the surplus is not made up later. k * cap +
    // 0.005 loses nothing: its 0.005 plus the next 0.015 makes one more step. Infinity is skipped
    // outright and does not count as a capped frame.
    const Case cases[] = {
        {"short frame owes nothing yet", {1.0f / 60.0f}, {0}, 1.0f / 60.0f},
        {"two short frames make one step", {1.0f / 60.0f, 1.0f / 60.0f}, {0, 1}, 2.0f / 60.0f - k},
        {"exactly one step", {k}, {1}, 0.0f},
        {"two and a half steps", {0.05f}, {2}, 0.01f},
        {"a one-second hitch is capped and the excess dropped", {1.0f, 1.0f / 60.0f}, {cap, 0}, 1.0f / 60.0f},
        {"one step over the cap is dropped too", {k * (cap + 1)}, {cap}, 0.0f},
        {"just under the cap keeps its remainder", {k * cap + 0.005f, 0.015f}, {cap, 1}, 0.0f},
        {"zero frames owe nothing", {0.0f, 0.0f}, {0, 0}, 0.0f},
        {"negative time is ignored", {0.01f, -5.0f, 0.01f}, {0, 0, 1}, 0.0f},
        {"not-a-number is ignored", {0.01f, std::numeric_limits<float>::quiet_NaN(), 0.01f}, {0, 0, 1}, 0.0f},
        {"infinity is ignored", {std::numeric_limits<float>::infinity(), 0.02f}, {0, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time t;
        std::vector<int> steps;
        // One Time serves all frames of a case, because the remainder carried from frame to frame
        // is what is being tested.
        for (float dt : c.frames) steps.push_back(t.TakeFixedSteps(dt));
        EXPECT_EQ(steps, c.steps);
        EXPECT_NEAR(t.accumulator, c.accumulatorAfter, 1e-5f);
        // The tolerance above would accept a tiny negative remainder or one just over a step;
        // these exact bounds do not.
        EXPECT_GE(t.accumulator, 0.0f);
        EXPECT_LT(t.accumulator, k);
    }
}

TEST(FixedStepTest, SixtyFramesOfASixtiethRunFiftyStepsOfZeroOrOneEach) {
    Time t;
    int total = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int steps = t.TakeFixedSteps(1.0f / 60.0f);
        // A frame is 5/6 of a step, so the first of each six frames runs none and the next five
        // run one each: 60 frames make 50 steps.
        EXPECT_TRUE(steps == 0 || steps == 1) << "frame " << frame;
        total += steps;
    }
    EXPECT_EQ(total, 50);
    // Over a long run the step count stays locked to the clock: no drift from rounding.
    for (int frame = 0; frame < 60 * 600; ++frame) total += t.TakeFixedSteps(1.0f / 60.0f);
    // 1 + 600 seconds at 50 steps each is 30050. One step of slack is allowed because the end
    // falls right on a step boundary.
    EXPECT_NEAR(total, 50 * 601, 1);
}

class EngineLoopTest : public testing::Test {
protected:
    EngineLoopTest() { Events().clear(); }
    ~EngineLoopTest() override { Events().clear(); }
    // Returns the log and leaves it empty, so each expectation covers only what happened since the
    // previous Take().
    std::vector<std::string> Take() { return std::exchange(Events(), {}); }
    LoopProbe* ProbeOn(const std::string& name) { return scene.CreateObject(name)->AddComponent<LoopProbe>(); }
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // obtained from it.
    Scene& scene = engine.scene();
};

TEST_F(EngineLoopTest, OneSecondOfSixtiethFramesRunsFiftyFixedUpdates) {
    LoopProbe* p = ProbeOn("p");
    std::vector<float> deltas;
    p->onUpdate = [&](LoopProbe& self) { deltas.push_back(self.engine().time().deltaTime); };
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(p->fixedUpdates, 50);
    const Time& t = engine.time();
    EXPECT_EQ(t.frameCount, 60u);
    EXPECT_NEAR(t.time, 1.0f, 1e-4f);
    EXPECT_NEAR(t.fixedTime, 1.0f, 1e-4f);
    EXPECT_FALSE(t.inFixedStep);
    ASSERT_EQ(deltas.size(), 60u);
    for (float d : deltas) EXPECT_FLOAT_EQ(d, 1.0f / 60.0f);
}

TEST_F(EngineLoopTest, FixedStepsRunBeforeUpdateInsideTheStep) {
    ProbeOn("p");
    // Drops "p:Awake", logged when the component was added, before any frame ran.
    Take();
    engine.RunFrame(0.05f);
    EXPECT_THAT(Take(), ElementsAre("p:FixedUpdate in step", "p:FixedUpdate in step", "p:Update"));
    // Negative time becomes a delta of 0. The 0.01 left from the last frame is too little for a
    // step, so only Update runs.
    engine.RunFrame(-1.0f);
    EXPECT_EQ(engine.time().deltaTime, 0.0f);
    EXPECT_THAT(Take(), ElementsAre("p:Update"));
}

// LateUpdate sees the frame's outcome: after every Update, timed call and tween. A component without one
// is not called.
class LateProbe : public Component {
public:
    void Update() override { Events().push_back(name() + ":Update"); }
    void LateUpdate() override {
        // Logging x shows which writer LateUpdate came after: 0 for none, 1 for the mover's
        // Update, 2 for the timed call.
        Events().push_back(name() + ":LateUpdate x=" + std::to_string(static_cast<int>(transform()->position().x)));
    }
};

TEST_F(EngineLoopTest, LateUpdateRunsAfterUpdatesTimedCallsAndTweensOfTheFrame) {
    LateProbe* late = scene.CreateObject("late")->AddComponent<LateProbe>();
    LoopProbe* mover = ProbeOn("mover");
    mover->onUpdate = [&](LoopProbe& self) {
        self.onUpdate = nullptr;
        late->transform()->SetPosition({1, 0, 0});
        // A delay of 0 still waits until the Updates are done, but fires within the same frame.
        self.engine().scheduler().Invoke(&self, 0.0f, [&] {
            Events().push_back("timed");
            late->transform()->SetPosition({2, 0, 0});
        });
    };
    Take();
    engine.RunFrame(0.0f);
    EXPECT_THAT(Take(), ElementsAre("late:Update", "mover:Update", "timed", "late:LateUpdate x=2"));
    EXPECT_FALSE(mover->wantsLateUpdate);
    EXPECT_TRUE(late->wantsLateUpdate);
    // A disabled component gets neither Update nor LateUpdate.
    late->SetEnabled(false);
    engine.RunFrame(0.0f);
    EXPECT_THAT(Take(), ElementsAre("mover:Update"));
}

TEST_F(EngineLoopTest, EndOfFramePhasesRunDestroyThenSwitchThenHostMessagesThenRender) {
    engine.assets().AddDocument("scenes/loop_next.json",
                                R"({"objects": [{"name": "Next", "components": [{"type": "LoopProbe"}]}]})");
    // LoadScene("Next") finds the document through this pairing of scene name and path.
    engine.scenes().SetBuildList({{"Next", "scenes/loop_next.json"}});
    LoopProbe* a = ProbeOn("a");
    ProbeOn("b");
    // Gets the start of both objects out of the way, so the list below holds only the frame under
    // test.
    engine.RunFrame(0.0f);
    Take();

    // Taken while b still exists; onRender uses it later to see whether b has gone by then.
    Handle<GameObject> b = scene.Find("b");
    a->onUpdate = [&](LoopProbe& self) {
        self.onUpdate = nullptr;
        self.engine().scene().Destroy(b.Get());
        // Only a request at this point: the old scene stays until the end of the frame, after b
        // has been destroyed.
        self.engine().scenes().LoadScene("Next");
        // Queued now, delivered after the switch: it reaches the new scene's object.
        self.engine().host().Enqueue("Next", "Hello", "there");
    };
    bool bGoneAtRender = false;
    engine.onRender = [&] {
        Events().push_back("render");
        bGoneAtRender = !b;
    };
    engine.RunFrame(0.0f);
    // b was destroyed before its turn: it gets no more Update. The frame that switched scenes is not
    // drawn: its new scene has not started yet.
    EXPECT_THAT(Take(), ElementsAre("a:Update", "b:OnDestroy", "a:OnDestroy", "Next:Awake", "Next:Hello there"));
    EXPECT_FALSE(engine.renderedLastFrame());
    engine.RunFrame(0.0f);
    // No Awake here, since the new object already woke during the switch in the previous frame.
    EXPECT_THAT(Take(), ElementsAre("Next:Update", "render")) << "the new scene's first frame is drawn";
    EXPECT_TRUE(engine.renderedLastFrame());
    EXPECT_TRUE(bGoneAtRender);

    // A message for an object that no longer exists is dropped with one line.
    LogCapture log;
    // The object a went away with the old scene, so delivery finds no receiver. The capture must
    // already exist when the frame runs, as the error is logged there and not by Enqueue.
    engine.host().Enqueue("a", "Hello", "late");
    engine.RunFrame(0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace platform

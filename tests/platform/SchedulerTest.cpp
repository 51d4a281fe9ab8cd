#include "platform/time/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // Engine's configuration holds these by unique_ptr
#include "platform/haptics/Haptics.h"
#include "platform/settings/SettingsStore.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// A component with two named methods and an Update hook, so tests can schedule from inside a frame.
class InvokeProbe : public Component {
public:
    static void Describe(FieldList<InvokeProbe>& f) {
        f.Method("Fire", &InvokeProbe::Fire).Method("Other", &InvokeProbe::Other);
    }
    void Fire() {
        ++fired;
        firedAt.push_back(engine().time().time);
    }
    void Other() { ++other; }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }

    int fired = 0;
    int other = 0;
    std::vector<float> firedAt;
    std::function<void(InvokeProbe&)> onUpdate;
};

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override { TypeRegistry::Get().Register<InvokeProbe>("SchedulerTestProbe"); }

    InvokeProbe* MakeProbe(const char* name = "probe") {
        return engine.scene().CreateObject(name)->AddComponent<InvokeProbe>();
    }
    Scheduler& scheduler() { return engine.scheduler(); }
    void RunFrames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }

    Engine engine;
};

// A 1 s call runs on the first frame whose clock has reached 1 s, whatever the frame length, including
// 1/60 s frames whose float sum lands a hair below 1.0 on the sixtieth.
TEST(SchedulerTimingTest, CallRunsOnTheFrameWhereTimeReachesItsDelay) {
    struct Case {
        float dt;
        int dueFrame;
    };
    for (Case c : {Case{1.0f / 60.0f, 60}, Case{0.1f, 10}, Case{0.25f, 4}, Case{0.3f, 4}, Case{2.0f, 1}}) {
        SCOPED_TRACE(c.dt);
        Engine local;
        int calls = 0;
        int frameOfCall = 0;
        int frame = 0;
        local.scheduler().Invoke(nullptr, 1.0f, [&] {
            ++calls;
            frameOfCall = frame;
        });
        for (frame = 1; frame <= c.dueFrame + 3; ++frame) local.RunFrame(c.dt);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(frameOfCall, c.dueFrame);
    }
}

TEST_F(SchedulerTest, CallsRunByDueTimeThenBySchedulingOrder) {
    std::vector<std::string> order;
    auto note = [&](std::string s) { return [&order, s] { order.push_back(s); }; };
    scheduler().Invoke(nullptr, 0.5f, note("late"));
    scheduler().Invoke(nullptr, 0.2f, note("a"));
    scheduler().Invoke(nullptr, 0.2f, note("b"));
    scheduler().Invoke(nullptr, -3.0f, note("negative counts as now"));
    scheduler().Invoke(nullptr, 0.2f, note("c"));
    engine.RunFrame(1.0f);  // all due in one long frame
    EXPECT_EQ(order, (std::vector<std::string>{"negative counts as now", "a", "b", "c", "late"}));
}

TEST_F(SchedulerTest, ZeroDelayRunsLaterInTheSameFrameFromUpdateButNextFrameFromInsideTheTick) {
    InvokeProbe* p = MakeProbe();
    int fromUpdate = 0;
    int updates = 0;
    p->onUpdate = [&](InvokeProbe& self) {
        if (++updates == 1) scheduler().Invoke(&self, 0.0f, [&] { ++fromUpdate; });
    };
    engine.RunFrame(0.1f);  // Start + first Update + tick
    EXPECT_EQ(fromUpdate, 1);

    // A call that reschedules itself for 0 s runs once per frame instead of spinning inside one tick.
    int chain = 0;
    std::function<void()> again = [&] {
        ++chain;
        scheduler().Invoke(nullptr, 0.0f, again);
    };
    scheduler().Invoke(nullptr, 0.0f, again);
    RunFrames(3, 0.1f);
    EXPECT_EQ(chain, 3);
}

TEST_F(SchedulerTest, NamedMethodRunsThroughItsRegisteredTypeAndUnknownNamesAreRefused) {
    InvokeProbe* p = MakeProbe("Door");
    EXPECT_TRUE(scheduler().Invoke(p, "Fire", 0.25f));
    EXPECT_TRUE(platform::Invoke(p, "Other", 0.0f));  // the game-code shorthand
    {
        LogCapture cap;
        EXPECT_FALSE(scheduler().Invoke(p, "Explode", 0.1f));
        EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "Explode"));
        EXPECT_TRUE(cap.Contains(LogLevel::Error, "Door"));
    }
    engine.RunFrame(0.125f);
    EXPECT_EQ(p->other, 1);
    EXPECT_EQ(p->fired, 0);
    engine.RunFrame(0.125f);
    EXPECT_EQ(p->fired, 1);
    EXPECT_FALSE(scheduler().IsInvoking(p));  // the refused name left nothing behind
}

TEST_F(SchedulerTest, CallsOfADestroyedOwnerAreDroppedUnrun) {
    InvokeProbe* gone = MakeProbe("gone");
    InvokeProbe* dyingThisFrame = MakeProbe("dying");
    InvokeProbe* componentOnly = MakeProbe("component");
    InvokeProbe* stays = MakeProbe("stays");
    int lambdaRuns = 0;
    scheduler().Invoke(gone, "Fire", 0.5f);
    scheduler().Invoke(gone, 0.5f, [&] { ++lambdaRuns; });
    scheduler().Invoke(dyingThisFrame, 0.1f, [&] { ++lambdaRuns; });
    scheduler().Invoke(componentOnly, 0.5f, [&] { ++lambdaRuns; });
    scheduler().Invoke(stays, "Fire", 0.5f);

    engine.scene().Destroy(gone->gameObject());
    engine.scene().Destroy(componentOnly);
    engine.RunFrame(0.05f);  // both removed at the end of this frame
    // Destroyed during the frame in which its call falls due: still readable, but the call must not run.
    stays->onUpdate = [&](InvokeProbe&) { engine.scene().Destroy(dyingThisFrame->gameObject()); };
    engine.RunFrame(0.05f);
    stays->onUpdate = nullptr;
    RunFrames(10, 0.05f);

    EXPECT_EQ(lambdaRuns, 0);
    EXPECT_EQ(stays->fired, 1);
}

TEST_F(SchedulerTest, CancelInvokeRemovesAllOrOneMethodOfOneOwnerOnly) {
    InvokeProbe* a = MakeProbe("a");
    InvokeProbe* b = MakeProbe("b");
    int lambdaRuns = 0;
    scheduler().Invoke(a, "Fire", 0.5f);
    scheduler().Invoke(a, "Fire", 0.7f);
    scheduler().Invoke(a, "Other", 0.5f);
    scheduler().Invoke(b, "Fire", 0.5f);
    scheduler().CancelInvoke(a, "Fire");
    EXPECT_TRUE(scheduler().IsInvoking(a));
    EXPECT_FALSE(scheduler().IsInvoking(a, "Fire"));
    EXPECT_TRUE(scheduler().IsInvoking(a, "Other"));
    RunFrames(10, 0.1f);
    EXPECT_EQ(a->fired, 0);
    EXPECT_EQ(a->other, 1);
    EXPECT_EQ(b->fired, 1);
    EXPECT_FALSE(scheduler().IsInvoking(a));  // ran calls are no longer pending

    scheduler().Invoke(a, "Fire", 0.5f);
    scheduler().Invoke(a, 0.5f, [&] { ++lambdaRuns; });
    scheduler().Invoke(b, "Other", 0.5f);
    platform::CancelInvoke(a);
    EXPECT_FALSE(platform::IsInvoking(a));
    EXPECT_TRUE(scheduler().IsInvoking(b));
    RunFrames(10, 0.1f);
    EXPECT_EQ(a->fired, 0);
    EXPECT_EQ(lambdaRuns, 0);
    EXPECT_EQ(b->other, 1);
}

}  // namespace
}  // namespace platform

/*
 * Runs small coroutines on a real engine and checks when the scheduler resumes them, in what
 * order, and when it frees their frames. The routines append labelled steps to a shared trace, and
 * most also hold a guard that counts live frames, so a test can tell a routine that has gone from
 * one that merely waits. A test starts routines on an owner component, runs frames of a fixed
 * length and compares the steps. Starting runs the body at once up to its first unfinished wait;
 * later steps come from the scheduler during frames. Stopping a routine, destroying its owner or
 * tearing down the engine frees a suspended frame without running more of its body.
 */
#include "platform/time/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"  // Engine's configuration holds these by unique_ptr
#include "platform/haptics/Haptics.h"
#include "platform/settings/SettingsStore.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

// An owner for routines whose Update can be set per test, which lets a test start routines from
// the middle of a frame.
class RoutineProbe : public Component {
public:
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    std::function<void(RoutineProbe&)> onUpdate;
    // Stays at 3 in these tests, so a routine waiting for it to reach 0 keeps waiting and keeps
    // reading its owner.
    int hp = 3;
};

// What a routine did, kept outside its frame so tests can read it after the frame is gone.
struct Trace {
    std::vector<std::string> steps;
    int framesAlive = 0;  // coroutine frames whose locals have not been destroyed yet
};

// Lives inside a coroutine frame: tells whether the frame was destroyed.
struct FrameGuard {
    // The count goes up when the body reaches the guard, not when the coroutine object is made. It
    // goes down when the body ends, when an exception unwinds it, or when the suspended frame is
    // destroyed.
    explicit FrameGuard(Trace* t) : trace(t) { ++trace->framesAlive; }
    ~FrameGuard() { --trace->framesAlive; }
    Trace* trace;
};

// Labels steps with the frame they ran in. The count is 0 until the first frame has run, so
// "start@0" means before any frame.
std::string At(Engine& e) { return std::to_string(e.time().frameCount); }

// The second wait is measured from the moment the first one ends, not from the start of the
// routine.
Routine WaitTwice(Engine* e, Trace* t, float first, float second) {
    FrameGuard g(t);
    t->steps.push_back("start@" + At(*e));
    co_await WaitSeconds{first};
    t->steps.push_back("first@" + At(*e));
    co_await WaitSeconds{second};
    t->steps.push_back("second@" + At(*e));
}

// Writes n steps on consecutive frames and "done" one frame after the last. With n = 2 from frame
// 0 that gives step@0, step@1, done@2.
Routine FrameSteps(Engine* e, Trace* t, int n) {
    FrameGuard g(t);
    for (int i = 0; i < n; ++i) {
        t->steps.push_back("step@" + At(*e));
        co_await NextFrame{};
    }
    t->steps.push_back("done@" + At(*e));
}

Routine EndOfFrameOnce(Engine* e, Trace* t) {
    t->steps.push_back("before@" + At(*e));
    co_await WaitForEndOfFrame{};
    t->steps.push_back("after@" + At(*e));
}

// Takes a pointer, not a value, so that the condition sees the test change the flag while the
// routine is suspended.
Routine UntilFlag(Engine* e, Trace* t, const bool* flag) {
    FrameGuard g(t);
    co_await WaitUntil{[flag] { return *flag; }};
    t->steps.push_back("flag@" + At(*e));
}

Routine Child(Engine* e, Trace* t) {
    t->steps.push_back("child start");
    co_await WaitSeconds{0.2f};
    t->steps.push_back("child end@" + At(*e));
}

// Starts the child from inside a running routine, so the scheduler is entered again while the
// parent's step is still on the stack. The child's id is copied into the condition, which is how
// one routine waits for another.
Routine Parent(Engine* e, Trace* t, Component* owner) {
    t->steps.push_back("parent start");
    const RoutineId child = e->scheduler().StartRoutine(owner, Child(e, t));
    t->steps.push_back("parent after start");
    co_await WaitUntil{[e, child] { return !e->scheduler().IsRunning(child); }};
    t->steps.push_back("parent end@" + At(*e));
}

// The tag is taken by value, so it is stored in the coroutine frame and stays valid across waits
// even though callers pass temporaries. The routine ends only by being stopped or destroyed.
Routine Forever(Trace* t, std::string tag) {
    FrameGuard g(t);
    for (;;) {
        t->steps.push_back(tag);
        co_await NextFrame{};
    }
}

// Gets a pointer to its id because the body is already running before StartRoutine has returned
// that id. The first wait gives the caller time to store it, so the id is read one frame later.
Routine StopsItself(Engine* e, Trace* t, RoutineId* self) {
    FrameGuard g(t);
    co_await NextFrame{};
    e->scheduler().StopRoutine(*self);
    t->steps.push_back("runs on to its next wait");
    co_await NextFrame{};
    t->steps.push_back("never");
}

Routine ReadsOwner(Trace* t, RoutineProbe* owner) {
    FrameGuard g(t);
    co_await WaitUntil{[owner] { return owner->hp <= 0; }};  // would read freed memory if asked too late
    t->steps.push_back("never");
}

// Waits once before throwing, so the exception comes out while the scheduler resumes the routine
// and not inside StartRoutine.
Routine Throws(Trace* t) {
    FrameGuard g(t);
    co_await NextFrame{};
    throw std::runtime_error("broken level data");
}

class RoutineTest : public testing::Test {
protected:
    RoutineProbe* MakeOwner(const char* name = "owner") {
        return engine.scene().CreateObject(name)->AddComponent<RoutineProbe>();
    }
    Scheduler& scheduler() { return engine.scheduler(); }
    void RunFrames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }

    Engine engine;
    Trace trace;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesWhenEachWaitIsOver) {
    RoutineProbe* owner = MakeOwner();
    // A step of 0.125 s is exact in binary, so the waits end on the dot: 0.5 / 0.125 = 4 frames,
    // then 0.25 / 0.125 = 2 more. Frames 7 and 8 are run to show that nothing else happens.
    const RoutineId id = StartRoutine(owner, WaitTwice(&engine, &trace, 0.5f, 0.25f));
    EXPECT_NE(id, 0u);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"start@0"});
    RunFrames(8, 0.125f);  // 0.5 s at frame 4, 0.75 s at frame 6
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start@0", "first@4", "second@6"}));
    EXPECT_FALSE(scheduler().IsRunning(id));
    EXPECT_EQ(trace.framesAlive, 0);
    EXPECT_EQ(scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndEndOfFrameResumesLaterInTheSameFrame) {
    RoutineProbe* owner = MakeOwner();
    StartRoutine(owner, FrameSteps(&engine, &trace, 2));
    RunFrames(3, 0.1f);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"step@0", "step@1", "done@2"}));

    // Started from Update of frame 4: NextFrame waits for frame 5's tick, WaitForEndOfFrame only for
    // frame 4's.
    trace.steps.clear();
    // Three frames have run already, so the next call covers frames 4 to 6. The check on the frame
    // count makes the hook start the routines once.
    owner->onUpdate = [&](RoutineProbe& self) {
        if (engine.time().frameCount != 4) return;
        StartRoutine(&self, FrameSteps(&engine, &trace, 1));
        StartRoutine(&self, EndOfFrameOnce(&engine, &trace));
    };
    RunFrames(3, 0.1f);
    // The two starts run at once and in order, the end-of-frame wait finishes before frame 4 is
    // over, and the other routine goes on in frame 5.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"step@4", "before@4", "after@4", "done@5"}));
}

TEST_F(RoutineTest, WaitUntilChecksEveryTickAndDoesNotSuspendWhenAlreadyTrue) {
    RoutineProbe* owner = MakeOwner();
    bool flag = false;
    StartRoutine(owner, UntilFlag(&engine, &trace, &flag));
    RunFrames(3, 0.1f);
    EXPECT_TRUE(trace.steps.empty());
    // Set between frames 3 and 4, so the tick of frame 4 is the first to see it.
    flag = true;
    engine.RunFrame(0.1f);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"flag@4"});

    trace.steps.clear();
    StartRoutine(owner, UntilFlag(&engine, &trace, &flag));
    EXPECT_EQ(trace.steps, std::vector<std::string>{"flag@4"});  // finished inside StartRoutine
    EXPECT_EQ(scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStartsAnotherThatRunsAtOnceAndCanBeWaitedFor) {
    RoutineProbe* owner = MakeOwner();
    // The child's first step appears between the parent's two, because StartRoutine returns only
    // after the new routine has reached its first wait.
    StartRoutine(owner, Parent(&engine, &trace, owner));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent start", "child start", "parent after start"}));
    RunFrames(4, 0.1f);
    // The child ends in frame 2's timed pass; the parent sees that in the condition pass of the same tick.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"parent start", "child start", "parent after start",
                                                     "child end@2", "parent end@2"}));
    EXPECT_EQ(scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppingFreesTheFrameAndRunsNoMoreOfItsCode) {
    RoutineProbe* a = MakeOwner("a");
    RoutineProbe* b = MakeOwner("b");
    const RoutineId one = StartRoutine(a, Forever(&trace, "one"));
    StartRoutine(a, Forever(&trace, "two"));
    StartRoutine(b, Forever(&trace, "other"));
    EXPECT_EQ(trace.framesAlive, 3);

    StopRoutine(one);
    // No frame has run since the stop, so the coroutine frame is freed by the call itself and not
    // by the next tick.
    EXPECT_EQ(trace.framesAlive, 2);
    EXPECT_FALSE(scheduler().IsRunning(one));
    StopRoutine(one);  // a second stop of a dead id is harmless
    trace.steps.clear();
    engine.RunFrame(0.1f);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"two", "other"}));

    // Stops by owner: "two" belongs to a and goes, while "other" belongs to b and keeps running.
    StopAllRoutines(a);
    EXPECT_EQ(trace.framesAlive, 1);
    trace.steps.clear();
    engine.RunFrame(0.1f);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"other"});

    // A routine that stops itself finishes its current step, then goes at its next wait.
    RoutineId self = 0;
    self = StartRoutine(a, StopsItself(&engine, &trace, &self));
    trace.steps.clear();
    RunFrames(3, 0.1f);
    // Counted rather than compared as a whole list, because "other" writes its own steps in the
    // same frames.
    EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "runs on to its next wait"), 1);
    EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "never"), 0);
    EXPECT_EQ(trace.framesAlive, 1);  // only "other" remains
}

TEST_F(RoutineTest, DestroyingTheOwnerMidWaitFreesItsRoutinesWithoutResumingThem) {
    RoutineProbe* owner = MakeOwner("owner");
    RoutineProbe* bystander = MakeOwner("bystander");
    // The owner's three routines wait in three ways, on time, on the next frame and on a
    // condition. Destroying the owner must drop them all, and the condition one must not be asked
    // again once the owner is gone.
    StartRoutine(owner, WaitTwice(&engine, &trace, 10.0f, 1.0f));
    StartRoutine(owner, FrameSteps(&engine, &trace, 100));
    StartRoutine(owner, ReadsOwner(&trace, owner));
    StartRoutine(bystander, FrameSteps(&engine, &trace, 100));
    engine.RunFrame(0.1f);
    EXPECT_EQ(trace.framesAlive, 4);

    trace.steps.clear();
    engine.scene().Destroy(owner->gameObject());
    engine.RunFrame(0.1f);  // destroyed at the end of this frame; its routines already stood still
    // Frame 2 resumes the bystander alone: the owner was already marked for destruction when the
    // frame began, so its step@2 is missing.
    EXPECT_EQ(trace.steps, std::vector<std::string>{"step@2"});  // the bystander only
    EXPECT_EQ(trace.framesAlive, 1);  // freed at once, not 10 s later
    RunFrames(2, 0.1f);
    EXPECT_EQ(trace.framesAlive, 1);
    EXPECT_EQ(scheduler().RoutineCount(), 1u);
}

TEST_F(RoutineTest, RoutinesOwnedByNoOneRunAndAThrowingRoutineEndsWithAnErrorLine) {
    // With a null owner there is no component whose end could stop the routine; it runs until it
    // finishes.
    scheduler().StartRoutine(nullptr, FrameSteps(&engine, &trace, 1));
    // Capturing starts before the routine does, so the error line written on frame 1 is caught.
    // The exception does not leave RunFrame, and the ownerless routine finishes in that same
    // frame.
    LogCapture cap;
    StartRoutine(MakeOwner(), Throws(&trace));
    RunFrames(2, 0.1f);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"step@0", "done@1"}));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "broken level data"));
    EXPECT_EQ(trace.framesAlive, 0);
    EXPECT_EQ(scheduler().RoutineCount(), 0u);
    // Id 0 stands for no routine, which is why the first test expects a started one to get
    // something else.
    EXPECT_EQ(scheduler().StartRoutine(nullptr, Routine{}), 0u);  // an empty routine is refused
}

TEST(RoutineLifetimeTest, FramesAreFreedWhenTheEngineGoesAndUnstartedRoutinesFreeThemselves) {
    // Declared outside the engine's block, so the guards can still count down while the engine is
    // being destroyed and the result can be read afterwards.
    Trace trace;
    {
        Engine engine;
        RoutineProbe* owner = engine.scene().CreateObject("o")->AddComponent<RoutineProbe>();
        StartRoutine(owner, WaitTwice(&engine, &trace, 100.0f, 1.0f));
        engine.scheduler().StartRoutine(nullptr, Forever(&trace, "loose"));
        { Routine neverStarted = Forever(&trace, "unused"); }  // the guard only exists once it runs
        engine.RunFrame(0.1f);
        // The waiting routine and the loose one. The unstarted routine never entered its body, so
        // it neither raised the count nor lowered it.
        EXPECT_EQ(trace.framesAlive, 2);
    }
    EXPECT_EQ(trace.framesAlive, 0);
}

}  // namespace
}  // namespace platform

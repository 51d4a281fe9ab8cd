#pragma once
// Timed calls and routines, bound to the component that asked for them.
//
// Invoke runs a function (or a registered method, by name) once game time reaches the moment it was
// scheduled plus its delay; StartRoutine runs a coroutine (Routine.h) at once until its first wait and then
// resumes it at the ticks where that wait is over. The engine calls Tick once per frame, after the Update
// callbacks, so a call scheduled from Update for 0 s runs later that same frame. Work scheduled from inside
// Tick for 0 s (a timed call scheduling another, a routine waiting 0 s) runs at the next frame's tick,
// which keeps a self-rescheduling call from looping forever inside one frame.
//
// Order inside one tick: due timed calls and WaitSeconds routines by due time, then by scheduling order;
// then NextFrame / WaitForEndOfFrame routines in the order they suspended; then WaitUntil routines.
//
// Everything belongs to its owner component: when the owner is destroyed (or its object is being destroyed
// this frame) its calls are dropped unrun and its routines are destroyed without running further code.
// Routines keep running while their object is inactive, like timed calls. An owner of nullptr gives a call
// or routine that belongs to no one and always runs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace platform {

class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs due timed calls and resumes due routines; called after the per-frame callbacks.
    void Tick();

    // Timed calls. Negative delays count as 0.
    void Invoke(Component* owner, float seconds, std::function<void()> fn);
    // A parameterless method registered with FieldList::Method; false (and one error line) when the
    // owner's type has no method of that name.
    bool Invoke(Component* owner, const std::string& method, float seconds);
    void CancelInvoke(Component* owner);                             // every pending call of the owner
    void CancelInvoke(Component* owner, const std::string& method);  // its pending calls of one method
    bool IsInvoking(Component* owner) const;
    bool IsInvoking(Component* owner, const std::string& method) const;

    // Routines. Runs the routine at once up to its first wait and returns its id (0 only for an empty
    // Routine); IsRunning tells whether it is still going.
    RoutineId StartRoutine(Component* owner, Routine routine);
    // A routine that stops itself ends at its next wait.
    void StopRoutine(RoutineId id);
    void StopAllRoutines(Component* owner);
    bool IsRunning(RoutineId id) const;  // started, not yet finished or stopped
    size_t RoutineCount() const { return routines_.size(); }

private:
    friend struct WaitSeconds;
    friend struct NextFrame;
    friend struct WaitForEndOfFrame;
    friend struct WaitUntil;

    struct Timed {
        float due = 0.0f;
        uint64_t seq = 0;
        Handle<Component> owner;
        bool owned = false;       // false: no owner to outlive
        bool cancelled = false;
        RoutineId routine = 0;    // non-zero: a WaitSeconds wake-up instead of a call
        std::function<void()> fn;
        std::string method;       // non-empty: call this registered method of the owner
    };
    struct FrameWait {
        RoutineId routine;
        uint64_t frame;  // resume at the first tick of this frame number or later
    };
    struct UntilWait {
        RoutineId routine;
        std::function<bool()> condition;
    };
    struct RoutineRecord {
        RoutineId id = 0;
        Routine::Handle handle;
        Handle<Component> owner;
        bool owned = false;
        bool running = false;        // its code is on the stack right now
        bool stopRequested = false;  // stopped while running: destroyed when it next suspends
    };

    static bool OwnerGone(const Handle<Component>& owner, bool owned);
    void Push(Timed t);
    RoutineRecord* Find(RoutineId id);
    const RoutineRecord* Find(RoutineId id) const;
    void Resume(RoutineId id);
    void DestroyRecord(RoutineId id);
    void SweepDeadOwners();

    // Called by the awaitables of Routine.h from inside a running routine.
    void SuspendFor(RoutineId id, float seconds);
    void SuspendFrames(RoutineId id, bool nextFrame);
    void SuspendUntil(RoutineId id, std::function<bool()> condition);

    Engine& engine_;
    std::vector<Timed> timed_;  // binary min-heap on (due, seq)
    std::vector<FrameWait> frameWaits_;
    std::vector<FrameWait> frameScratch_;
    std::vector<UntilWait> untilWaits_;
    std::vector<UntilWait> untilScratch_;
    std::vector<RoutineRecord> routines_;  // ascending id
    uint64_t nextSeq_ = 1;
    RoutineId nextRoutine_ = 1;
    bool ticking_ = false;
};

// Game-code shorthands on the owner's engine: Invoke(this, "Open", 1.5f), StartRoutine(this, Blink()).
void Invoke(Component* self, float seconds, std::function<void()> fn);
bool Invoke(Component* self, const std::string& method, float seconds);
void CancelInvoke(Component* self);
void CancelInvoke(Component* self, const std::string& method);
bool IsInvoking(Component* self);
RoutineId StartRoutine(Component* self, Routine routine);
void StopRoutine(RoutineId id);  // on the current engine
void StopAllRoutines(Component* self);

}  // namespace platform

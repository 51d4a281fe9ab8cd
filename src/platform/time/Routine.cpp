/*
 * Connects the co_await waits to the scheduler. Each await_suspend files the routine's id, not its
 * handle, so a wake-up for a routine stopped meanwhile finds no record and does nothing.
 * StartRoutine must fill in the promise before the first resume, since these calls read it.
 */
#include "platform/time/Routine.h"

#include <cassert>
#include <exception>
#include <string>

#include "platform/log/Log.h"
#include "platform/time/Scheduler.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    // Game code does not throw; if something below it does, end this routine and keep the frame going.
    try {
        // Rethrowing recovers the exception's type; returning normally afterwards takes the
        // coroutine to its final suspension.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    assert(h.promise().scheduler && "a routine must be started through Scheduler::StartRoutine");
    h.promise().scheduler->SuspendFor(h.promise().id, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    assert(h.promise().scheduler && "a routine must be started through Scheduler::StartRoutine");
    // True means frameCount + 1 even when this frame's tick is still to come.
    h.promise().scheduler->SuspendFrames(h.promise().id, true);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    assert(h.promise().scheduler && "a routine must be started through Scheduler::StartRoutine");
    h.promise().scheduler->SuspendFrames(h.promise().id, false);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    assert(h.promise().scheduler && "a routine must be started through Scheduler::StartRoutine");
    // The scheduler keeps the condition from here on and tests it each tick.
    h.promise().scheduler->SuspendUntil(h.promise().id, std::move(condition));
}

}  // namespace platform

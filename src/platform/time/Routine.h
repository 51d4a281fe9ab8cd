#pragma once
// Routines: C++20 coroutines that the scheduler resumes across frames.
//
// A component writes a member function returning Routine and awaits one of the waits below:
//     Routine Blink() {
//         for (int i = 0; i < 3; ++i) { SetVisible(false); co_await WaitSeconds{0.1f}; SetVisible(true);
//                                       co_await NextFrame{}; }
//     }
//     StartRoutine(this, Blink());
// The coroutine does nothing until Scheduler::StartRoutine takes it; from then on the scheduler owns the
// frame and destroys it when the routine ends, is stopped, or its owner component is destroyed. A Routine
// that is never started frees its frame when the Routine object goes.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's C++ library (emscripten's libc++ 13) still keeps coroutines in std::experimental; the
// compiler looks there too, so naming them in std is all it takes.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

class Scheduler;

using RoutineId = uint64_t;  // 0 is never issued: the null id

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;  // set when the scheduler takes the routine
        RoutineId id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stays suspended at the end so the scheduler sees done() and frees the frame itself.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();  // logs one error line; the routine ends
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over; the caller becomes responsible for destroying it.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Resumes once game time has advanced by at least `seconds` (at a scheduler tick; 0 means the next tick).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the next frame's scheduler tick.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the first scheduler tick after the suspension: later this frame when awaited from Update,
// otherwise next frame. The scheduler tick is the last point of a frame where game code runs before tweens.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Does not suspend at all when the condition already holds; otherwise checks it at every scheduler tick.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace platform

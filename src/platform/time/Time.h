#pragma once
// Frame time and the fixed physics step. The engine loop advances it; game code reads it.
#include <cmath>
#include <cstdint>

namespace platform {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;  // a long frame runs at most this many physics steps

    float deltaTime = 0.0f;       // seconds of the frame being run
    float time = 0.0f;            // game seconds since the engine started
    float fixedDeltaTime = kFixedDeltaTime;
    float fixedTime = 0.0f;       // time of the physics step being run
    float accumulator = 0.0f;     // simulated time owed to the fixed step
    bool inFixedStep = false;
    uint64_t frameCount = 0;

    // How many fixed steps this frame owes; consumes them from the accumulator. Time beyond the cap is
    // dropped so a hitch does not snowball into ever longer frames. A negative or non-finite frame time
    // (a clock glitch) counts as zero: it must not poison the accumulator for the rest of the run.
    int TakeFixedSteps(float dt) {
        if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
        accumulator += dt;
        // A step is due a hair early, so that frame times that add up to a step exactly are not lost to
        // float rounding.
        const float due = fixedDeltaTime - 1e-6f;
        int steps = 0;
        while (accumulator >= due && steps < kMaxFixedStepsPerFrame) {
            accumulator -= fixedDeltaTime;
            ++steps;
        }
        if (accumulator >= due) accumulator = 0.0f;  // still owing after the cap: drop the excess
        if (accumulator < 0.0f) accumulator = 0.0f;
        return steps;
    }
};

}  // namespace platform

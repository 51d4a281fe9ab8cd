/*
 * Turns each frame's duration into a sleep: at 60 Hz a 5 ms frame yields about 11.7 ms once
 * limiting_ is set, and nothing here clears it again.
 */
#include "platform/sdl/WindowFramePacer.h"

#include <algorithm>

namespace platform::sdl {

WindowFramePacer::WindowFramePacer(bool vsync, int refreshHz)
    : period_(1.0 / (refreshHz > 0 ? std::min(refreshHz, 1000) : 60)), limiting_(!vsync) {}

double WindowFramePacer::AfterFrame(double frameSeconds) {
    if (limiting_) return std::max(0.0, period_ - frameSeconds);
    if (frameSeconds < 0.5 * period_) {
        if (++fastFrames_ >= kFastFramesToDistrust) limiting_ = true;
    } else {
        fastFrames_ = 0;
    }
    return 0.0;
}

}  // namespace platform::sdl

#pragma once
// Runs the game in a desktop window: SDL window and GL ES 3 renderer, SDL sound, mouse, touch and
// keyboard steering. One loop iteration reads the window's events, runs one engine frame (which draws
// through Engine::onRender) and presents it.
//
// Frame time is the real time since the last frame, at most 0.1 s; a scripted run (--frames, and so
// --screenshot) uses a fixed 1/60 s and no vsync, so its pictures are reproducible and it runs as fast
// as the machine allows. The game pauses while the window is minimised or in the background (nothing
// advances, the settings are saved) and resumes where it was. F11 and Alt+Enter switch fullscreen,
// Escape or closing the window quits cleanly.
//
// Without a display the game says so in one line and plays one level of the headless autoplay instead
// (a screenshot cannot be taken then: that run fails with status 1).
#include <chrono>

#include "app/Options.h"

namespace game {

// Returns the process exit status. started is when the process began (for the start-up figure).
int RunDesktop(const Options& options, std::chrono::steady_clock::time_point started);

}  // namespace game

#pragma once
// Runs the game without a window: a number of frames with no input, or the autoplay bot, at a fixed
// frame time, and prints the report. Returns the process exit status.
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace platform {
class Engine;
}

namespace game {

int RunHeadless(const Options& options);

// The report's JSON object: levels, frames, wall time, every stored key and the event counts.
nlohmann::json BuildReport(platform::Engine& engine, int levelsCompleted, int levelsLost, long frames,
                           double wallMs);

}  // namespace game

#pragma once
// Runs the game without a window: a number of frames with no input, or the autoplay bot, at a fixed
// frame time, and prints the report. Returns the process exit status.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "core/GameState.h"
#include "platform/Engine.h"

namespace game {

class AutoplayBot;

int RunHeadless(const Options& options);

// What every way of running the game shares. Before the engine: the developer keys, the game's types,
// the channel (InstallLocalHost) and the engine configuration from the options (assets, settings file in
// the data folder, seed).
platform::EngineConfig PrepareEngineConfig(const Options& options);
// The desktop game's channel: the Android protocol spoken to the in-process LocalHost (--no-ads: with no
// advert ever ready).
void InstallLocalHost(const Options& options);
// The channel asked the game to be left (its Exit request): the runners end the run normally, saving.
bool ExitRequested();
// After it: the scene build list and the synthesised sound clips.
void PrepareEngine(platform::Engine& engine);
// Loads the first scene (or the one the options name); false with one line on standard error on failure.
bool LoadFirstScene(platform::Engine& engine, const Options& options);
// The autoplay bot when the options ask for it (null otherwise), printing one line per finished level.
std::unique_ptr<AutoplayBot> MakeBot(platform::Engine& engine, const Options& options);

// The game state's name as the stats and the web page's status give it ("MENU", "GAME", ...).
const char* GameStateName(GameState s);

// The report's JSON object: levels, frames, wall time, every stored key, the event counts and the scene
// shown at the end.
nlohmann::json BuildReport(platform::Engine& engine, int levelsCompleted, int levelsLost, long frames,
                           double wallMs);

}  // namespace game

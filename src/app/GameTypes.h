#pragma once
// Start-up wiring shared by the game command, the tests and the benchmarks.
#include <memory>
#include <string>

namespace platform {
class Engine;
}

namespace game {

// Registers every component type of the engine and the game with the type registry (idempotent).
void RegisterGameTypes();
// Puts the scene build list of the game on the engine: index 0 is the game scene, reloaded per level.
void SetBuildList(platform::Engine& engine);
// The SDK test harness scenes, after the game's own, only while the developer keys are on: a player's
// build cannot reach them, nor the test redeem code in their data. SetBuildList calls it.
void AddHarnessScenes(platform::Engine& engine);
// Every static of the game back to a fresh process (the state, coins, lists, singletons).
void ResetGameStatics();

}  // namespace game

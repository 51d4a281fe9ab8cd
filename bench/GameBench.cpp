// Whole-game figures: loading the game scene (or the shop) document to the end of its first frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameTypes.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

// Every load sees the channel as the desktop game has it: the local host.
// Cold: a fresh engine reads, parses and checks the document and every template it names, builds the
// scene and runs its first frame.
void ColdLoad(benchmark::State& state, const char* scene) {
    game::RegisterGameTypes();
    for (auto _ : state) {
        state.PauseTiming();  // a fresh engine (nothing cached), made outside the timed part
        game::ResetGameStatics();
        game::InstallLocalHost(game::Options{});
        auto engine = std::make_unique<platform::Engine>();
        game::SetBuildList(*engine);
        const int index = engine->scenes().IndexOf(scene);
        state.ResumeTiming();
        if (!engine->scenes().LoadNow(index)) state.SkipWithError("the scene failed to load");
        engine->RunFrame(1.0f / 60.0f);
        state.PauseTiming();  // tearing the scene and the engine down is not part of the load
        engine.reset();
        state.ResumeTiming();
    }
}
void BM_GameSceneLoad(benchmark::State& state) { ColdLoad(state, "Game"); }
void BM_ShopSceneLoad(benchmark::State& state) { ColdLoad(state, "Shop"); }
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShopSceneLoad)->Unit(benchmark::kMillisecond);

// Warm: the reload between two levels, from the cached document.
void BM_GameSceneReload(benchmark::State& state) {
    game::RegisterGameTypes();
    game::ResetGameStatics();
    game::InstallLocalHost(game::Options{});
    platform::Engine engine;
    game::SetBuildList(engine);
    const int game = engine.scenes().IndexOf("Game");
    engine.scenes().LoadNow(game);
    engine.RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        engine.scenes().LoadScene(game);
        engine.RunFrame(1.0f / 60.0f);  // the switch happens at the end of this frame
        engine.RunFrame(1.0f / 60.0f);  // the first frame of the new scene
    }
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace

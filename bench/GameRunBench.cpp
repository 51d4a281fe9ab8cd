// Costs of the run itself: a frame of each authored level while the bot plays it, a stress scene, and the
// reload between two levels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "combat/BulletsHandler.h"
#include "combat/Enemy.h"
#include "combat/PlayerHealth.h"
#include "core/UIManager.h"
#include "meta/ClaimButton.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Toggle.h"
#include "platform/settings/SettingsStore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game as the desktop runs it: its types, the channel to the local host (whose videos the bot
// watches to their end), the game scene.
struct Game {
    Game() {
        game::RegisterGameTypes();
        game::ResetGameStatics();
        game::InstallLocalHost(game::Options{});
        engine = std::make_unique<platform::Engine>();
        game::SetBuildList(*engine);
        engine->scenes().LoadNow(engine->scenes().IndexOf("Game"));
        engine->RunFrame(kFrame);
    }
    ~Game() {
        engine.reset();
        game::ResetGameStatics();
    }
    std::unique_ptr<platform::Engine> engine;
};

// One frame of level L in the running state, with the bot steering; the level restarts when it ends.
// Every level is played as the fifth of its cycle, so the boss waits at its end (and the later levels
// launch flying enemies too): the busiest kind of frame the game has.
void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Game g;
    auto stay = [&] {
        g.engine->settings().SetInt("LEVEL", level);
        g.engine->settings().SetInt("LEVELCOUNTER", 4);
    };
    stay();
    g.engine->scenes().LoadScene(g.engine->scenes().IndexOf("Game"));
    g.engine->RunFrame(kFrame);
    game::AutoplayBot bot(*g.engine, 1 << 30);
    for (auto _ : state) {
        double elapsed = 0.0;
        for (;;) {
            if (game::UIManager::gameState == game::GameState::MENU) stay();  // stay on this level
            bot.BeforeFrame();
            const bool running = game::UIManager::IsGame();
            const auto t0 = std::chrono::steady_clock::now();
            g.engine->RunFrame(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            bot.AfterFrame();
            if (running) {
                elapsed = std::chrono::duration<double>(t1 - t0).count();
                break;
            }
        }
        state.SetIterationTime(elapsed);
    }
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 13)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Seven muzzles firing every 0.1 s, N enemies charging the squad and 100 items on the road.
void BM_StressFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Game g;
    platform::Engine& e = *g.engine;
    game::UIManager::instance->SetGame();
    platform::GameObject* squad = e.scene().Find("Player");
    squad->GetComponent<game::PlayerHealth>()->SetEnabled(false);  // the stress scene must not end
    auto* handler = squad->GetComponent<game::BulletsHandler>();
    handler->shootRate = 0.1f;
    handler->Shoot(7);
    const platform::TemplateDoc* enemy = e.assets().Template("enemies/Enemy0");
    const platform::TemplateDoc* items = e.assets().Template("chunks/Items_hard");
    for (int i = 0; i < 25; ++i)
        e.assets().Instantiate(*items, e.scene(), glm::vec3(0, 0, 40.0f + i * 30.0f), glm::quat(1, 0, 0, 0));
    for (int i = 0; i < enemies; ++i) {
        const glm::vec3 at(-3.5f + (i % 8), 0.0f, 25.0f + static_cast<float>(i / 8) * 1.5f);
        platform::GameObject* go = e.assets().Instantiate(*enemy, e.scene(), at, glm::quat(1, 0, 0, 0));
        go->GetComponent<game::Enemy>()->attackRange = 1e6f;
    }
    e.RunFrame(kFrame);
    for (auto _ : state) {
        // Keep the crowd from reaching the squad: it runs on, and the enemies keep charging behind.
        e.RunFrame(kFrame);
    }
}
BENCHMARK(BM_StressFrame)->Arg(200)->Arg(400)->Iterations(120)->Unit(benchmark::kMillisecond);

// Claim on the level-complete screen to the first frame of the next level: the plain claim (the doubled
// one waits for a video first).
void BM_LevelReload(benchmark::State& state) {
    Game g;
    platform::Engine& e = *g.engine;
    for (auto _ : state) {
        state.PauseTiming();
        game::UIManager::instance->SetLevelComplete();
        game::ClaimButton* claim = e.scene().FindObjectOfType<game::ClaimButton>();
        if (platform::Toggle* toggle = claim->toggle.Get()) toggle->SetIsOn(false);
        state.ResumeTiming();
        claim->BtnOnClick();
        e.RunFrame(kFrame);  // the switch happens at the end of this frame
        e.RunFrame(kFrame);  // the first frame of the next level
    }
}
BENCHMARK(BM_LevelReload)->Unit(benchmark::kMillisecond);

}  // namespace

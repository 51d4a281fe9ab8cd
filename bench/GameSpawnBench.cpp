// Spawning the game's own templates as the game spawns them: 200 copies through AssetLibrary::Instantiate,
// every copy with its real components (renderer, collider joining the physics world, rigid body, the
// game's behaviours). Goal for the bullets: 200 in at most 0.15 ms. Removing the copies is not timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

constexpr int kCopies = 200;

// Spawns kCopies of the template under a parent (volleys go under "BulletParent", enemies under their
// chunk's spawn point), spread over the seven muzzle lanes and 50 units of road in a scrambled order. In
// strict road order, with no physics step between the copies, Bullet's tree of bounds degenerates into a
// list and the figure measures that instead (the game's steps rebalance it between volleys).
void SpawnCopies(benchmark::State& state, const char* templateName) {
    game::RegisterGameTypes();
    game::ResetGameStatics();
    {
        Engine engine;
        const TemplateDoc* doc = engine.assets().Template(templateName);
        if (!doc) {
            state.SkipWithError(engine.assets().lastError().c_str());
            return;
        }
        Scene& scene = engine.scene();
        GameObject* parent = scene.CreateObject("BulletParent");
        std::vector<GameObject*> copies;
        copies.reserve(kCopies);
        const glm::quat forward(1, 0, 0, 0);
        for (auto _ : state) {
            for (int i = 0; i < kCopies; ++i) {
                const float lane = static_cast<float>(i % 7), along = static_cast<float>((i * 37) % kCopies);
                const glm::vec3 at(-0.9f + 0.3f * lane, 0.8f, 0.25f * along);
                copies.push_back(engine.assets().Instantiate(*doc, scene, at, forward, &parent->transform()));
            }
            benchmark::DoNotOptimize(copies.data());
            state.PauseTiming();
            for (GameObject* go : copies) {
                if (!go) state.SkipWithError("a copy failed to spawn");
                scene.Destroy(go);
            }
            scene.FlushDestroyed();
            copies.clear();
            state.ResumeTiming();
        }
        state.counters["objects_per_copy"] = static_cast<double>(doc->objects.size());
    }
    game::ResetGameStatics();
}

void BM_Spawn200(benchmark::State& state) { SpawnCopies(state, "Bullet"); }
BENCHMARK(BM_Spawn200)->Unit(benchmark::kMicrosecond);

void BM_Spawn200GroundEnemies(benchmark::State& state) { SpawnCopies(state, "enemies/Enemy0"); }
BENCHMARK(BM_Spawn200GroundEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace

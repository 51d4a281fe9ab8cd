// Cost of one fixed physics step in a busy moment of a run: 200 bullets (spheres with rigid bodies, 15
// units per second) flying through a field of 100 boxes, with every contact that begins delivered to a
// component on both objects. Goal: at most 0.05 ms per step.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"
#include "platform/time/Time.h"

namespace {

using namespace platform;

class HitCounter final : public Component {
public:
    int64_t hits = 0;
    void OnContact(const Contact& c) override { hits += static_cast<int64_t>(c.points.size()); }
};

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kBulletsPerColumn = 20;
constexpr float kSpacing = 2.0f;
constexpr float kFieldLength = kRows * kSpacing + 2.0f;

void BM_PhysicsStep200x100(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    PhysicsWorld& physics = engine.physics();

    std::vector<HitCounter*> counters;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            GameObject* go = scene.CreateObject("box");
            go->transform().SetPosition({c * kSpacing, 0.0f, r * kSpacing});
            go->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
            counters.push_back(go->AddComponent<HitCounter>());
        }
    std::vector<Transform*> bullets;
    for (int c = 0; c < kColumns; ++c)
        for (int i = 0; i < kBulletsPerColumn; ++i) {
            GameObject* go = scene.CreateObject("bullet");
            // Lanes across each column so some bullets clip the edges of the boxes.
            const float x = c * kSpacing + (i % 5 - 2) * 0.1f;
            go->transform().SetPosition({x, 0.0f, -2.0f + i * (kFieldLength / kBulletsPerColumn)});
            go->AddComponent<SphereCollider>()->radius = 0.1f;
            go->AddComponent<Rigidbody>()->velocity = {0.0f, 0.0f, 15.0f};
            counters.push_back(go->AddComponent<HitCounter>());
            bullets.push_back(&go->transform());
        }

    // Warm up to a steady state (pairs and manifolds exist, pools are filled).
    for (int i = 0; i < 100; ++i) physics.Step(Time::kFixedDeltaTime);

    for (auto _ : state) {
        physics.Step(Time::kFixedDeltaTime);
        // Bullets that left the field start over at its near end, as fresh shots would.
        for (Transform* t : bullets) {
            glm::vec3 p = t->localPosition();
            if (p.z > kFieldLength - 2.0f) {
                p.z -= kFieldLength;
                t->SetLocalPosition(p);
            }
        }
    }
    int64_t hits = 0;
    for (HitCounter* h : counters) hits += h->hits;
    state.counters["contact_points_per_step"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations() + 100));
}
BENCHMARK(BM_PhysicsStep200x100)->Unit(benchmark::kMicrosecond);

}  // namespace

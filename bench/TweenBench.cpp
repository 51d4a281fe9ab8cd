// Cost of one frame of the tween system with a few hundred tweens running (the crowd of a busy level:
// bobbing pickups, popping UI, enemies scaling in), and of the scheduler with as many timed calls and
// routines pending. Steady-state frames allocate nothing, so the figure is the per-tween arithmetic and the
// transform writes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenTick(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    const Ease curves[] = {Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::OutElastic, Ease::OutBounce};
    for (int i = 0; i < count; ++i) {
        GameObject* go = engine.scene().CreateObject("t");
        TweenSystem& t = engine.tweens();
        TweenHandle h;
        switch (i % 4) {
            case 0: h = t.MoveLocalY(go, 1.0f, 0.7f); break;
            case 1: h = t.ScaleTo(go, 1.3f, 0.4f); break;
            case 2: h = t.RotateLocalTo(go, {0, 360, 0}, 2.0f); break;
            default: h = t.AnchorTo(go, {100, 40}, 0.5f); break;
        }
        h.SetEase(curves[i % 5]).SetLoops(LoopType::PingPong);
    }
    Time& time = engine.time();
    for (auto _ : state) {
        time.time += kFrame;
        engine.tweens().Tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenTick)->Arg(300)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {};

Routine Bob() {
    for (;;) {
        co_await NextFrame{};
        co_await WaitSeconds{0.05f};
    }
}

void BM_SchedulerTick(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<Waiter*> owners;
    for (int i = 0; i < count; ++i)
        owners.push_back(engine.scene().CreateObject("w")->AddComponent<Waiter>());
    for (Waiter* w : owners) engine.scheduler().StartRoutine(w, Bob());
    Time& time = engine.time();
    int next = 0;
    for (auto _ : state) {
        time.time += kFrame;
        ++time.frameCount;
        // A steady trickle of timed calls, as spawners and delayed pops do.
        for (int i = 0; i < 8; ++i) engine.scheduler().Invoke(owners[next++ % count], 0.3f, [] {});
        engine.scheduler().Tick();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SchedulerTick)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

// The host bridge over a real Java VM (without -Xcheck:jni): a request through JNI to the Java test host
// and its reply, sent back through the native bridge method and handled on the main thread in the next
// frame; and one frame that handles 1,000 queued replies.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "jvm/JvmSupport.h"
#include "platform/Engine.h"
#include "sdk/VesskSDKCallback.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/JniHost.h"
#include "sdk/android/SDKInterfaceAndroid.h"

namespace {

using namespace game;
constexpr float kFrame = 1.0f / 60.0f;

struct World {
    World() {
        jvmtest::Vm(/*checkJni=*/false);
        RegisterGameTypes();
        engine = std::make_unique<platform::Engine>();
        replies = std::make_unique<JniReplyTarget>(engine->host());
        host = std::make_unique<jvmtest::JavaHost>("com/squadrun/test/TestHostActivity");
        host->MakeCurrent();
        VesskSDKInterface::Install(
            std::make_unique<SDKInterfaceAndroid>(std::make_unique<JniHost>(jvmtest::TestLocation())));
        VesskSDKCallback::InitCallback();
        engine->RunFrame(kFrame);
    }
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<JniReplyTarget> replies;
    std::unique_ptr<jvmtest::JavaHost> host;
};

World& TheWorld() {
    static World* world = new World;  // lives as long as the VM: for the whole process
    return *world;
}

void BM_HostReplyRoundtrip(benchmark::State& state) {
    World& w = TheWorld();
    w.host->SetVideoAnswer("1", /*onOwnThread=*/false);  // the host answers at once, from the calling thread
    int64_t rewarded = 0;
    for (auto _ : state) {
        VesskSDKInterface::Instance().OnRewardVideo = [&rewarded](const std::string& code) { rewarded += code == "1"; };
        VesskSDKInterface::Instance().ShowReward();
        w.engine->RunFrame(kFrame);
    }
    w.host->SetVideoAnswer("", false);
    w.host->ClearRequests();
    if (rewarded != static_cast<int64_t>(state.iterations())) state.SkipWithError("a reply was lost");
}
BENCHMARK(BM_HostReplyRoundtrip)->Unit(benchmark::kMicrosecond);

void BM_HostQueueDrain1000(benchmark::State& state) {
    World& w = TheWorld();
    int64_t handled = 0;
    VesskSDKInterface::Instance().OnRewardVideo = [&handled](const std::string&) { ++handled; };
    const std::string reply = jvmtest::Envelope(7, "1");
    for (auto _ : state) {
        state.PauseTiming();
        jvmtest::replies::SendMany(reply, 1000);
        state.ResumeTiming();
        w.engine->RunFrame(kFrame);
    }
    VesskSDKInterface::Instance().OnRewardVideo = nullptr;
    if (handled != 1000 * static_cast<int64_t>(state.iterations())) state.SkipWithError("a reply was lost");
}
BENCHMARK(BM_HostQueueDrain1000)->Unit(benchmark::kMicrosecond);

}  // namespace

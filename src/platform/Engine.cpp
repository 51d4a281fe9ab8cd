#include "platform/Engine.h"

#include <cassert>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/haptics/Haptics.h"
#include "platform/host/HostMessageQueue.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/SettingsStore.h"
#include "platform/time/Random.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"

#ifndef GAME_ASSET_DIR
#define GAME_ASSET_DIR "assets"
#endif

namespace platform {
namespace {
Engine* gCurrent = nullptr;
}

EngineConfig::EngineConfig() = default;
EngineConfig::~EngineConfig() = default;
EngineConfig::EngineConfig(EngineConfig&&) noexcept = default;
EngineConfig& EngineConfig::operator=(EngineConfig&&) noexcept = default;

Engine::Engine(EngineConfig config) {
    previous_ = gCurrent;
    gCurrent = this;
    time_ = std::make_unique<Time>();
    random_ = std::make_unique<Random>(config.seed);
    assets_ = std::make_unique<AssetLibrary>(config.assetDir.empty() ? std::string(GAME_ASSET_DIR) : config.assetDir);
    settings_ = config.settings ? std::move(config.settings) : std::make_unique<MemorySettingsStore>();
    haptics_ = config.haptics ? std::move(config.haptics) : std::make_unique<RecordingHaptics>();
    host_ = std::make_unique<HostMessageQueue>();
    render_ = std::make_unique<RenderSettings>();
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<AudioSystem>(config.audioDevice ? std::move(config.audioDevice)
                                                              : std::make_unique<NullAudioDevice>());
    physics_ = std::make_unique<PhysicsWorld>(*this);
    tweens_ = std::make_unique<TweenSystem>(*this);
    scheduler_ = std::make_unique<Scheduler>(*this);
    ui_ = std::make_unique<UISystem>(*this);
    scene_ = std::make_unique<Scene>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    Shutdown();
    scene_.reset();  // components unregister from physics, audio and UI before those go
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::Current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

// One frame, in this order:
//   1. sample input, then hand pointer presses and releases to the UI (button clicks)
//   2. Start for components that have not started yet
//   3. the fixed steps that are due (0.02 s each, at most kMaxFixedStepsPerFrame): FixedUpdate callbacks,
//      then physics (integrate rigid bodies, detect collisions, contact callbacks on both objects)
//   4. Start for components created during the steps, then Update callbacks in creation order
//   5. due timed calls and routines
//   6. tweens
//   7. LateUpdate callbacks in creation order (everything has moved: cameras follow here)
//   8. audio players advance
//   9. objects destroyed this frame are removed
//  10. a requested scene switch happens
//  11. queued host messages are delivered
//  12. dirty settings are written in one transaction
//  13. render, unless the scene was switched in this frame: the new scene has not started yet (no road,
//      no screens), so the last frame drawn stays on screen until the new scene's first frame
void Engine::RunFrame(float dt) {
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;  // a broken clock must not poison the game time
    Time& t = *time_;
    t.deltaTime = dt;
    ++t.frameCount;

    input_->BeginFrame();
    ui_->ProcessPointer();
    scene_->RunStarts();

    const int steps = t.TakeFixedSteps(dt);
    for (int i = 0; i < steps; ++i) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        scene_->RunFixedUpdate();
        physics_->Step(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
    t.time += dt;

    scene_->RunStarts();
    scene_->RunUpdate();
    scheduler_->Tick();
    tweens_->Tick(dt);
    scene_->RunLateUpdate();
    audio_->Tick(dt);
    scene_->FlushDestroyed();
    const int loadsBefore = scenes_->loadCount();
    scenes_->ProcessPending();
    const bool switched = scenes_->loadCount() != loadsBefore;
    host_->Deliver([this](const HostMessage& m) { return DeliverHostMessage(m); });
    settings_->Flush();
    rendered_ = false;
    if (onRender && !switched) {
        onRender();
        rendered_ = true;
    }
}

bool Engine::DeliverHostMessage(const HostMessage& message) {
    GameObject* go = scene_->Find(message.objectName);
    if (!go) return false;
    bool delivered = false;
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->type() && c->type()->Send(c, message.methodName, message.payload)) delivered = true;
    }
    return delivered;
}

void Engine::Pause() { settings_->Flush(); }

void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    settings_->Flush();
    scene_->ClearAll();
    settings_->Flush();  // OnDestroy handlers may have written
}

}  // namespace platform

#pragma once
// The engine: owns the scene and every service the game uses, and runs one frame at a time.
//
// One Engine is current per process (Engine::Current()); components reach the services through it. The
// desktop, headless and test runners all call RunFrame(dt) in a loop, so a browser build can drive the same
// loop from its animation callback. The order of one frame is documented at RunFrame in Engine.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Scene;
class SceneManager;
class AssetLibrary;
class Scheduler;
class PhysicsWorld;
class TweenSystem;
class Input;
class UISystem;
class AudioSystem;
class AudioDevice;
class SettingsStore;
class HostMessageQueue;
class Haptics;
class Random;
struct Time;
struct RenderSettings;
struct HostMessage;

struct EngineConfig {
    // Out of line so that users need not see the service types.
    EngineConfig();
    ~EngineConfig();
    EngineConfig(EngineConfig&&) noexcept;
    EngineConfig& operator=(EngineConfig&&) noexcept;

    std::string assetDir;                      // empty: the project's assets folder
    std::unique_ptr<SettingsStore> settings;   // null: an in-memory store
    std::unique_ptr<AudioDevice> audioDevice;  // null: the recording null device
    std::unique_ptr<Haptics> haptics;          // null: the recording fake
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    Scene& scene() { return *scene_; }
    SceneManager& scenes() { return *scenes_; }
    AssetLibrary& assets() { return *assets_; }
    Time& time() { return *time_; }
    Random& random() { return *random_; }
    Scheduler& scheduler() { return *scheduler_; }
    PhysicsWorld& physics() { return *physics_; }
    TweenSystem& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    UISystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    RenderSettings& render() { return *render_; }
    SettingsStore& settings() { return *settings_; }
    HostMessageQueue& host() { return *host_; }
    Haptics& haptics() { return *haptics_; }

    // Runs exactly one frame of dt seconds.
    void RunFrame(float dt);
    // The application goes to the background (or the window loses focus): save now.
    void Pause();
    // Clean quit: save, then remove every object with its lifecycle calls.
    void Shutdown();

    // Delivers a host message to the named object's registered method; false when nothing received it.
    bool DeliverHostMessage(const HostMessage& message);

    // Called at the end of every frame, after the scene is settled (the window backend draws here); not
    // in the frame that switched scenes, whose new scene has not started yet.
    std::function<void()> onRender;
    // Whether the last frame called onRender (a window presents only frames that were drawn).
    bool renderedLastFrame() const { return rendered_; }

private:
    std::unique_ptr<Time> time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<HostMessageQueue> host_;
    std::unique_ptr<RenderSettings> render_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManager> scenes_;
    Engine* previous_ = nullptr;
    bool shutDown_ = false;
    bool rendered_ = false;
};

}  // namespace platform

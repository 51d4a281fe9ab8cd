#include "app/DesktopRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AssetLocation.h"
#include "app/AutoplayBot.h"
#include "app/Runner.h"
#include "core/DevKeys.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowFramePacer.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;          // a stall (a breakpoint, a dragged window) is not a jump
constexpr int kDefaultScreenshotFrame = 60;  // --screenshot without --frames: once the menu has settled

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Per-frame figures for --stats.
class FrameStats {
public:
    void Add(double frameMs, const platform::sdl::Renderer::RenderStats& r, size_t liveObjects) {
        frameMs_.push_back(frameMs);
        // The first second (the first frames rasterise what every screen shows) apart, the longest frame:
        // a hitch a player would see mid-game.
        if (elapsedMs_ >= 1000.0 && frameMs > maxAfterFirstSecond_) {
            maxAfterFirstSecond_ = frameMs;
            maxFrameIndex_ = static_cast<long>(frameMs_.size());
        }
        elapsedMs_ += frameMs;
        submitMs_.push_back(r.cpuMs);
        drawCalls_.push_back(r.drawCalls);
        instances_.push_back(r.instances);
        live_.push_back(static_cast<double>(liveObjects));
    }
    void State(GameState s, long frame) { states_.push_back({GameStateName(s), frame}); }

    nlohmann::json Json() const {
        return {{"frames", frameMs_.size()},       {"frame_ms", Summary(frameMs_)},
                {"frame_max_after_first_second", maxAfterFirstSecond_},
                {"frame_max_after_first_second_at", maxFrameIndex_},
                {"submit_ms", Summary(submitMs_)}, {"draw_calls", Summary(drawCalls_)},
                {"instances", Summary(instances_)}, {"live_objects", Summary(live_)},
                {"states", states_}};
    }
    static nlohmann::json Summary(std::vector<double> v) {
        if (v.empty()) return {{"median", 0}, {"max", 0}};
        std::sort(v.begin(), v.end());
        return {{"median", v[v.size() / 2]}, {"max", v.back()}};
    }

private:
    std::vector<double> frameMs_, submitMs_, drawCalls_, instances_, live_;
    double elapsedMs_ = 0.0;
    double maxAfterFirstSecond_ = 0.0;
    long maxFrameIndex_ = 0;
    nlohmann::json states_ = nlohmann::json::array();
};

// How long each step of start-up took, up to the first presented frame: one debug line (--verbose) once
// that frame is on screen, so a slow start can be pinned on a step.
class StartupTrace {
public:
    explicit StartupTrace(Clock::time_point started) : started_(started), last_(started) {}
    void Mark(const char* step) {
        const Clock::time_point now = Clock::now();
        steps_.push_back({step, MsBetween(last_, now)});
        last_ = now;
    }
    void Report() {
        if (reported_) return;
        reported_ = true;
        std::string line = "startup:";
        char buf[64];
        for (const Step& s : steps_) {
            std::snprintf(buf, sizeof buf, " %s %.1f ms,", s.name, s.ms);
            line += buf;
        }
        std::snprintf(buf, sizeof buf, " first frame presented at %.1f ms", MsBetween(started_, last_));
        platform::Log::Debug(line + buf);
    }

private:
    struct Step {
        const char* name;
        double ms;
    };
    Clock::time_point started_, last_;
    std::vector<Step> steps_;
    bool reported_ = false;
};

// Writes the back buffer of the frame just drawn; false (and one line) when it cannot.
bool WriteScreenshot(platform::sdl::Renderer& renderer, glm::ivec2 size, const std::string& path) {
    std::vector<uint8_t> rgba;
    std::string why = "the frame could not be read";
    if (renderer.ReadPixels(size.x, size.y, rgba) && platform::sdl::WritePng(path, size.x, size.y, rgba, &why))
        return true;
    std::fprintf(stderr, "game: cannot write the screenshot %s: %s\n", path.c_str(), why.c_str());
    return false;
}

// One run of the game in an open window: the loop and everything it keeps between frames.
class DesktopSession {
public:
    DesktopSession(const Options& options, Clock::time_point started, StartupTrace& trace,
                   platform::sdl::Window& window, platform::sdl::Renderer& renderer, platform::Engine& engine,
                   platform::sdl::SdlAudioDevice* audio)
        : options_(options),
          started_(started),
          trace_(trace),
          window_(window),
          renderer_(renderer),
          engine_(engine),
          audio_(audio),
          input_(engine.input()),
          pacer_(window.vsync(), window.refreshRate()) {
        // A frame count makes the run scripted: fixed frame time, no vsync, no pausing, an end.
        lastFrame_ = options.frames;
        if (!options.screenshot.empty() && lastFrame_ < 0 && !options.autoplay) lastFrame_ = kDefaultScreenshotFrame;
        scripted_ = IsScripted(options);
    }

    static bool IsScripted(const Options& o) { return o.frames >= 0 || !o.screenshot.empty(); }

    // Runs until the player quits or the scripted run ends; returns the exit status.
    int Run() {
        SyncSize();
        engine_.onRender = [this] {
            const glm::ivec2 d = window_.DrawableSize();
            if (startupMs_ < 0.0) trace_.Mark("update");
            renderer_.Render(engine_, d.x, d.y);
            if (startupMs_ < 0.0) trace_.Mark("render");
        };
        if (!LoadFirstScene(engine_, options_)) {
            engine_.onRender = nullptr;
            return 1;
        }
        trace_.Mark("first scene");
        bot_ = MakeBot(engine_, options_);
        if (bot_) input_.SetEnabled(false);  // the bot has the pointer
        // With developer keys on, D wipes the progress; steering right must not do that every frame.
        input_.SetSteerWithD(!DevKeys::Enabled());
        lastState_ = UIManager::gameState;
        stats_.State(lastState_, 0);
        last_ = Clock::now();
        while (!quit_ && Frame()) {
        }
        if (!options_.screenshot.empty() && !screenshotTaken_ && status_ == 0) {
            std::fprintf(stderr, "game: the window closed before the screenshot was taken\n");
            status_ = 1;
        }
        engine_.Shutdown();
        engine_.onRender = nullptr;
        if (options_.stats) PrintStats();
        return status_;
    }

private:
    void SyncSize() {
        const glm::ivec2 s = window_.Size(), d = window_.DrawableSize();
        input_.SetWindowSize(s.x, s.y, d.x, d.y);
    }

    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                quit_ = true;
            } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == window_.id()) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: SyncSize(); break;
                    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                    default: break;
                }
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                       (e.key.keysym.sym == SDLK_F11 ||
                        (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                window_.ToggleFullscreen();
                if (e.key.keysym.sym == SDLK_F11) input_.Handle(e);  // the key itself is the game's too
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
                quit_ = true;
            } else {
                // A press in the window means the player is back, even where no focus event comes (an X
                // server without a window manager never reports focus returning).
                if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_KEYDOWN || e.type == SDL_FINGERDOWN) focused_ = true;
                input_.Handle(e);
            }
        }
    }

    // Minimised or in the background: nothing advances and the settings are saved. Scripted runs never
    // pause: a window without focus under a bare X server must still finish.
    bool Paused() {
        const bool paused = !scripted_ && (minimised_ || !focused_);
        if (paused != paused_) {
            paused_ = paused;
            if (paused) {
                input_.ReleaseAll();
                engine_.Pause();
            } else {
                last_ = Clock::now();  // no giant first frame after the pause
            }
            if (audio_) audio_->SetPaused(paused);
        }
        return paused;
    }

    // One iteration of the loop; false once the run is over.
    bool Frame() {
        PumpEvents();
        if (quit_) return false;
        if (Paused()) {
            SDL_WaitEventTimeout(nullptr, 100);
            return true;
        }
        const Clock::time_point now = Clock::now();
        const double realMs = MsBetween(last_, now);
        last_ = now;
        const float dt = scripted_ ? kFixedFrame : std::min(kMaxFrame, static_cast<float>(realMs / 1000.0));

        const bool botPlays = bot_ && !bot_->Done();
        input_.BeginFrame(dt);
        if (botPlays) bot_->BeforeFrame();
        engine_.RunFrame(dt);  // draws through onRender
        if (botPlays) bot_->AfterFrame();
        if (ExitRequested()) quit_ = true;  // the channel's Exit: leave as the window's close does
        if (bot_ && bot_->Done() && !scripted_) input_.SetEnabled(true);  // the person may play on
        ++frame_;
        if (!engine_.scenes().fatalError().empty()) {
            std::fprintf(stderr, "game: a scene failed to load: %s\n", engine_.scenes().fatalError().c_str());
            status_ = 1;
            return false;
        }
        if (UIManager::gameState != lastState_) {
            lastState_ = UIManager::gameState;
            stats_.State(lastState_, frame_);
        }
        if (options_.stats) stats_.Add(realMs, renderer_.stats(), engine_.scene().ObjectCount());

        // A scripted autoplay ends when its levels are played, or at the frame count if that comes first.
        const bool finalFrame = (lastFrame_ >= 0 && frame_ >= lastFrame_) || (scripted_ && bot_ && bot_->Done());
        // A frame that switched scenes drew nothing: the last one drawn stays on screen (and a picture
        // asked for at that frame waits for the next one drawn).
        const bool drawn = engine_.renderedLastFrame();
        if (!drawn) {
            if (finalFrame && lastFrame_ >= 0) ++lastFrame_;
            return !finalFrame || !options_.screenshot.empty();
        }
        if (finalFrame && !options_.screenshot.empty()) {
            if (WriteScreenshot(renderer_, window_.DrawableSize(), options_.screenshot))
                screenshotTaken_ = true;
            else
                status_ = 1;
        }
        if (startupMs_ < 0.0) trace_.Mark("rest of the frame");
        window_.Swap();
        if (startupMs_ < 0.0) {
            startupMs_ = MsBetween(started_, Clock::now());
            firstPresentUnixMs_ =
                std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
            trace_.Mark("swap");
            trace_.Report();
        }
        if (finalFrame) return false;
        if (!scripted_) Pace(now);
        return true;
    }

    void Pace(Clock::time_point frameStart) {
        const bool wasLimiting = pacer_.limiting();
        const double rest = pacer_.AfterFrame(MsBetween(frameStart, Clock::now()) / 1000.0);
        if (pacer_.limiting() && !wasLimiting)
            platform::Log::Info("display: the swap does not wait for vsync; pacing frames at " +
                                std::to_string(window_.refreshRate()) + " Hz");
        if (rest > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
    }

    // The figures as one JSON line on stdout (the last line), and readably on stderr.
    void PrintStats() {
        nlohmann::json j = stats_.Json();
        j["startup_ms"] = startupMs_;
        j["first_present_unix_ms"] = firstPresentUnixMs_;
        // Whether the swap really waited for the display: a driver can accept vsync and still return at
        // once, and then the pacer keeps the time instead.
        j["vsync"] = window_.vsync() && !pacer_.limiting();
        const glm::ivec2 d = window_.DrawableSize();
        j["drawable"] = {d.x, d.y};
        if (bot_) {
            j["levels_completed"] = bot_->levelsWon();
            j["levels_lost"] = bot_->levelsLost();
        }
        const auto& fm = j["frame_ms"];
        const auto& dc = j["draw_calls"];
        std::fprintf(stderr,
                     "stats: %ld frames; frame time median %.2f ms, max %.2f ms; submit median %.3f ms; draw calls "
                     "median %g, max %g; live objects max %g; first frame presented %.1f ms after start\n",
                     frame_, fm["median"].get<double>(), fm["max"].get<double>(),
                     j["submit_ms"]["median"].get<double>(), dc["median"].get<double>(), dc["max"].get<double>(),
                     j["live_objects"]["max"].get<double>(), startupMs_);
        std::printf("%s\n", j.dump().c_str());
    }

    const Options& options_;
    Clock::time_point started_;
    StartupTrace& trace_;
    platform::sdl::Window& window_;
    platform::sdl::Renderer& renderer_;
    platform::Engine& engine_;
    platform::sdl::SdlAudioDevice* audio_;  // null when silent
    platform::sdl::SdlInput input_;
    platform::sdl::WindowFramePacer pacer_;
    std::unique_ptr<AutoplayBot> bot_;
    FrameStats stats_;
    GameState lastState_ = GameState::MENU;
    long lastFrame_ = -1;  // the frame that ends a scripted run; -1: none
    bool scripted_ = false;
    bool quit_ = false, minimised_ = false, focused_ = true, paused_ = false;
    bool screenshotTaken_ = false;
    int status_ = 0;
    long frame_ = 0;
    Clock::time_point last_;
    double startupMs_ = -1.0, firstPresentUnixMs_ = 0.0;
};

int NoDisplay(const Options& options, const std::string& reason) {
    SDL_Quit();
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "game: no display available (%s); cannot take the screenshot\n", reason.c_str());
        return 1;
    }
    std::fprintf(stderr, "game: no display available (%s); running the headless autoplay of one level instead\n",
                 reason.c_str());
    Options headless = options;
    headless.headless = true;
    headless.autoplay = true;
    headless.levels = 1;
    headless.frames = -1;
    return RunHeadless(headless);
}

}  // namespace

int RunDesktop(const Options& options, Clock::time_point started) {
    StartupTrace trace(started);
    platform::Log::SetVerbose(options.verbose);  // the renderer's start-up line comes before the engine's set-up
    trace.Mark("options");
    platform::StartSynthClips();  // rendered while the window and GL start
    // What needs no window (the game's types, the channel, the settings database, whose first writes
    // wait for the disk) is set up on a second thread while the window and GL start; the engine itself
    // is made on this thread once both are ready.
    std::future<platform::EngineConfig> preparing =
        std::async(std::launch::async, [&options] { return PrepareEngineConfig(options); });
    platform::sdl::WindowConfig windowConfig;
    windowConfig.vsync = !DesktopSession::IsScripted(options);
    std::string error;
    std::unique_ptr<platform::sdl::Window> window = platform::sdl::Window::Open(windowConfig, &error);
    if (!window) {
        preparing.get();  // the settings close again before the headless game opens them for itself
        return NoDisplay(options, error);
    }
    trace.Mark("window");
    auto renderer = std::make_unique<platform::sdl::Renderer>();
    if (!renderer->Init(&error, FontFolderOverride())) {
        preparing.get();
        renderer->Shutdown();
        renderer.reset();
        window.reset();
        return NoDisplay(options, "the renderer could not start: " + error);
    }
    trace.Mark("renderer");

    platform::EngineConfig config = preparing.get();
    trace.Mark("settings");
    platform::sdl::SdlAudioDevice* audio = nullptr;  // owned by the engine's audio system
    if (auto device = platform::sdl::SdlAudioDevice::Open(&error)) {
        audio = device.get();
        platform::Log::Info("audio: sound through SDL's " + device->driver() + " output");
        config.audioDevice = std::move(device);
    } else {
        platform::Log::Info("audio: no sound device (" + error + "); the game runs silent");
    }
    trace.Mark("audio");

    int status = 0;
    {
        platform::Engine engine(std::move(config));
        PrepareEngine(engine);
        trace.Mark("engine");
        status = DesktopSession(options, started, trace, *window, *renderer, engine, audio).Run();
    }  // the engine (and with it the audio device) goes before the GL context and the window
    renderer->Shutdown();
    renderer.reset();
    window.reset();
    SDL_Quit();  // what SDL set up on the side (its D-Bus connection, hints) goes too
    return status;
}

}  // namespace game

#include "app/WebRunner.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/Runner.h"
#include "core/DevKeys.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/Window.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/UISystem.h"

// The page's side (web/pre.js): each call is a no-op when the page does not offer it.
EM_JS(void, JsFirstFrame, (), { if (Module.squadRunFirstFrame) Module.squadRunFirstFrame(); });
EM_JS(void, JsReport, (const char* json), { if (Module.squadRunSetReport) Module.squadRunSetReport(UTF8ToString(json)); });
EM_JS(void, JsSyncSaves, (), { if (Module.squadRunSyncSaves) Module.squadRunSyncSaves(); });
EM_JS(void, JsFatal, (const char* text), {
    Module.squadRunFailed = true;
    if (Module.squadRunFatal) Module.squadRunFatal(UTF8ToString(text));
});
EM_JS(void, JsStarted, (), { Module.squadRunStarted = true; });
EM_JS(void, JsConsole, (int error, const char* text), {
    if (error) console.error(UTF8ToString(text)); else console.log(UTF8ToString(text));
});
EM_JS(int, JsNoDraw, (), { return Module.squadRunNoDraw ? 1 : 0; });
EM_JS(int, JsBackToBack, (), { return Module.squadRunBackToBack ? 1 : 0; });
EM_JS(double, JsPageWidth, (), { return window.innerWidth || 0; });
EM_JS(double, JsPageHeight, (), { return window.innerHeight || 0; });

namespace game {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f;  // a stalled tab is not a jump
constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDir = "/data";  // mounted on the page's persistent storage by web/pre.js
// Back to back: how long one animation frame of the page may keep running game frames, so that the page
// still answers its test between them.
constexpr double kBackToBackMs = 8.0;

class WebSession {
public:
    WebSession(const Options& options, std::unique_ptr<platform::sdl::Window> window,
               std::unique_ptr<platform::sdl::Renderer> renderer, std::unique_ptr<platform::Engine> engine)
        : options_(options),
          window_(std::move(window)),
          renderer_(std::move(renderer)),
          engine_(std::move(engine)),
          input_(engine_->input()) {}

    bool Start() {
        Layout();
        noDraw_ = JsNoDraw() != 0;
        backToBack_ = noDraw_ && JsBackToBack() != 0;
        if (!noDraw_) engine_->onRender = [this] {
            const double start = emscripten_get_now();
            renderer_->Render(*engine_, drawable_.x, drawable_.y);
            renderMs_ = emscripten_get_now() - start;
        };
        if (!LoadFirstScene(*engine_, options_)) return false;
        bot_ = MakeBot(*engine_, options_);
        if (bot_) input_.SetEnabled(false);  // the bot has the pointer
        input_.SetSteerWithD(!DevKeys::Enabled());
        startMs_ = lastMs_ = emscripten_get_now();
        syncedWrites_ = engine_->settings().BackendWrites();
        return true;
    }

    void Frame() {
        if (stopped_) return;
        PumpEvents();
        Layout();
        const double now = emscripten_get_now();
        const float realDt = static_cast<float>((now - lastMs_) / 1000.0);
        lastMs_ = now;
        const bool botPlays = bot_ && !bot_->Done();
        // The autoplay runs at the fixed frame time so that it repeats the headless run exactly.
        const float dt = bot_ && !reported_ ? kFixedFrame : std::clamp(realDt, 0.0f, kMaxFrame);

        input_.BeginFrame(dt);
        if (botPlays) bot_->BeforeFrame();
        const bool inRun = UIManager::gameState == GameState::GAME;
        const double frameStart = emscripten_get_now();
        renderMs_ = 0.0;
        engine_->RunFrame(dt);  // draws through onRender; the browser presents when the callback returns
        // The simulation's share of the frame, as the native benchmark measures it (no drawing there):
        // the page's software WebGL would otherwise be most of the figure.
        if (inRun && frameTimes_.size() < kMaxFrameTimes)
            frameTimes_.emplace_back(engine_->settings().GetInt("LEVEL"),
                                     (emscripten_get_now() - frameStart - renderMs_) * 1000.0);
        if (botPlays) bot_->AfterFrame();
        ++frames_;
        if (botPlays) ++botFrames_;

        if (!engine_->scenes().fatalError().empty()) {
            Stop("game: a scene failed to load: " + engine_->scenes().fatalError());
            return;
        }
        if ((noDraw_ || engine_->renderedLastFrame()) && !firstFrame_) {
            firstFrame_ = true;
            JsFirstFrame();
        }
        if (bot_ && bot_->Done() && !reported_) Report(now);
        if (ExitRequested()) {
            // The channel asked to leave: save and stop, as the desktop window closes.
            engine_->Shutdown();
            SyncIfWritten();
            Stop("The game has ended. Reload the page to play again.", false);
            return;
        }
        SyncIfWritten();
    }

    // ?draw=0&pace=0 while the bot plays: frames run back to back, as in the native headless run and
    // the native frame benchmark, instead of one per animation frame of the page. Paced, the processor
    // idles for most of each 16.7 ms and every frame starts cold (caches, predictors, clock), which
    // costs several times the frame's own work, natively too.
    bool BackToBack() const { return backToBack_ && bot_ && !reported_ && !stopped_; }

    // Writes what is pending and copies the file to the page's storage (the page is hidden or closing).
    void SaveNow() {
        if (stopped_) return;
        input_.ReleaseAll();
        engine_->Pause();
        syncedWrites_ = engine_->settings().BackendWrites();
        JsSyncSaves();
    }

    std::string StatusJson() {
        nlohmann::json j;
        j["state"] = GameStateName(UIManager::gameState);
        j["level"] = engine_->settings().GetInt("LEVEL");
        j["coins"] = engine_->settings().GetInt(ProgressStore::COINSKEY);
        j["frames"] = frames_;
        j["scene"] = engine_->scenes().activeName();
        const platform::GameObject* squad = engine_->scene().Find("Player");
        if (squad)
            j["squadX"] = squad->transform().position().x;
        else
            j["squadX"] = nullptr;
        return j.dump();
    }

    // The control's rect in drawable pixels from the top-left, with the drawable size, for the page to
    // turn into client coordinates; "null" when it is not on screen.
    std::string ControlRectJson(const char* name) {
        platform::GameObject* go = name ? engine_->scene().Find(name) : nullptr;
        const std::optional<platform::Rect> r = go ? engine_->ui().ScreenRectOf(go) : std::nullopt;
        if (!r) return "null";
        const float w = static_cast<float>(drawable_.x), h = static_cast<float>(drawable_.y);
        const float x0 = std::min(r->min.x, r->max.x), x1 = std::max(r->min.x, r->max.x);
        const float y0 = std::min(r->min.y, r->max.y), y1 = std::max(r->min.y, r->max.y);
        if (x1 - x0 < 1.0f || y1 - y0 < 1.0f || x1 <= 0.0f || y1 <= 0.0f || x0 >= w || y0 >= h) return "null";
        const nlohmann::json j = {{"x", x0}, {"y", h - y1}, {"w", x1 - x0}, {"h", y1 - y0}, {"dw", w}, {"dh", h}};
        return j.dump();
    }

    // [stored level, microseconds] of each engine frame run in a level since the last call, for the
    // page's benchmark; the list is emptied.
    std::string TakeFrameTimesJson() {
        nlohmann::json j = nlohmann::json::array();
        for (const auto& [level, us] : frameTimes_) j.push_back({level, us});
        frameTimes_.clear();
        return j.dump();
    }

private:
    static constexpr size_t kMaxFrameTimes = 200000;  // a page nobody asks keeps a bounded list

    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN) SaveNow();
                if (e.window.event == SDL_WINDOWEVENT_SHOWN) lastMs_ = emscripten_get_now();
                continue;
            }
            if (e.type == SDL_QUIT) continue;  // a page is closed by the browser, never by the game
            input_.Handle(e);
        }
    }

    // The canvas: the game's portrait shape, as large as the page allows (bars around it), its pixels
    // the CSS size times the device pixel ratio.
    void Layout() {
        const double pageW = JsPageWidth(), pageH = JsPageHeight();
        const double ratio = std::max(0.5, emscripten_get_device_pixel_ratio());
        if (pageW <= 0.0 || pageH <= 0.0) return;
        if (pageW == pageW_ && pageH == pageH_ && ratio == ratio_) return;
        pageW_ = pageW;
        pageH_ = pageH;
        ratio_ = ratio;
        const double aspect = static_cast<double>(platform::Input::kDefaultScreenWidth) /
                              static_cast<double>(platform::Input::kDefaultScreenHeight);
        double cssW = std::min(pageW, pageH * aspect);
        double cssH = cssW / aspect;
        cssW = std::floor(cssW);
        cssH = std::floor(cssH);
        drawable_.x = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
        drawable_.y = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
        emscripten_set_element_css_size(kCanvas, cssW, cssH);
        emscripten_set_canvas_element_size(kCanvas, drawable_.x, drawable_.y);
        // SDL reports the mouse in its window's units scaled to the canvas's CSS size.
        const glm::ivec2 s = window_->Size();
        input_.SetWindowSize(s.x, s.y, drawable_.x, drawable_.y);
    }

    void SyncIfWritten() {
        const uint64_t writes = engine_->settings().BackendWrites();
        if (writes == syncedWrites_) return;
        syncedWrites_ = writes;
        JsSyncSaves();
    }

    void Report(double now) {
        reported_ = true;
        engine_->Pause();
        const nlohmann::json report =
            BuildReport(*engine_, bot_->levelsWon(), bot_->levelsLost(), botFrames_, now - startMs_);
        const std::string text = report.dump();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        JsReport(text.c_str());
        input_.SetEnabled(true);  // the person may play on
    }

    void Stop(const std::string& why, bool error = true) {
        stopped_ = true;
        if (error) std::fprintf(stderr, "%s\n", why.c_str());
        JsFatal(why.c_str());
        emscripten_cancel_main_loop();
    }

    Options options_;
    std::unique_ptr<platform::sdl::Window> window_;
    std::unique_ptr<platform::sdl::Renderer> renderer_;
    std::unique_ptr<platform::Engine> engine_;
    platform::sdl::SdlInput input_;
    std::unique_ptr<AutoplayBot> bot_;
    glm::ivec2 drawable_{platform::Input::kDefaultScreenWidth, platform::Input::kDefaultScreenHeight};
    double pageW_ = 0.0, pageH_ = 0.0, ratio_ = 0.0;
    double startMs_ = 0.0, lastMs_ = 0.0;
    long frames_ = 0, botFrames_ = 0;
    uint64_t syncedWrites_ = 0;
    std::vector<std::pair<int32_t, double>> frameTimes_;  // (stored level, simulation microseconds)
    double renderMs_ = 0.0;  // the drawing of the current frame
    bool firstFrame_ = false, reported_ = false, stopped_ = false;
    bool noDraw_ = false;  // ?draw=0: the simulation alone, for the frame benchmark
    bool backToBack_ = false;  // ?pace=0 with ?draw=0: the bot's frames run back to back
};

WebSession* g_session = nullptr;  // lives as long as the page

void RunOneFrame() {
    if (!g_session->BackToBack()) {
        g_session->Frame();
        return;
    }
    const double until = emscripten_get_now() + kBackToBackMs;
    do g_session->Frame();
    while (g_session->BackToBack() && emscripten_get_now() < until);
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "game: %s\n", why.c_str());
    JsFatal(why.c_str());
    return 1;
}

}  // namespace

int RunWeb(const Options& given) {
    Options options = given;
    options.dataDir = kDataDir;
    // Info lines go to the console's log, errors to its error list (the default sink writes everything
    // to stderr, which the page shows as errors).
    platform::Log::SetSink([](platform::LogLevel level, std::string_view line) {
        if (level == platform::LogLevel::Debug && !platform::Log::Verbose()) return;
        const char* prefix = level == platform::LogLevel::Error ? "error: " : level == platform::LogLevel::Debug ? "debug: " : "info: ";
        const std::string text = prefix + std::string(line);
        JsConsole(level == platform::LogLevel::Error, text.c_str());
    });

    platform::sdl::WindowConfig windowConfig;
    windowConfig.resizable = false;  // the runner sizes the canvas itself
    std::string error;
    std::unique_ptr<platform::sdl::Window> window = platform::sdl::Window::Open(windowConfig, &error);
    if (!window) return Fail("this browser cannot show the game (WebGL 2 is needed): " + error);
    auto renderer = std::make_unique<platform::sdl::Renderer>();
    if (!renderer->Init(&error)) return Fail("the renderer could not start: " + error);

    platform::EngineConfig config = PrepareEngineConfig(options);
    if (auto device = platform::sdl::SdlAudioDevice::Open(&error)) {
        platform::Log::Info("audio: sound through SDL's " + device->driver() + " output");
        config.audioDevice = std::move(device);
    } else {
        platform::Log::Info("audio: no sound device (" + error + "); the game runs silent");
    }
    auto engine = std::make_unique<platform::Engine>(std::move(config));
    PrepareEngine(*engine);

    g_session = new WebSession(options, std::move(window), std::move(renderer), std::move(engine));
    if (!g_session->Start()) return Fail("the first scene failed to load");
    // 0: the browser's animation frame rate; the call returns, the page keeps the game alive.
    emscripten_set_main_loop(RunOneFrame, 0, false);
    JsStarted();
    return 0;
}

}  // namespace game

// The page's test interface (web/pre.js wraps these as window.squadRun); the texts stay valid until the
// next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* squad_run_status() {
    static std::string text;
    text = game::g_session ? game::g_session->StatusJson() : std::string("null");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* squad_run_control_rect(const char* name) {
    static std::string text;
    text = game::g_session ? game::g_session->ControlRectJson(name) : std::string("null");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* squad_run_frame_times() {
    static std::string text;
    text = game::g_session ? game::g_session->TakeFrameTimesJson() : std::string("[]");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void squad_run_save() {
    if (game::g_session) game::g_session->SaveNow();
}

}  // extern "C"

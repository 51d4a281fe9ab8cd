#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "core/DevKeys.h"
#include "core/GameEvents.h"
#include "platform/Engine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipSynth.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/SqliteSettingsStore.h"
#include "sdk/VesskSDKInterface.h"
#include "sdk/android/SDKInterfaceAndroid.h"
#include "sdk/desktop/LocalHost.h"

namespace game {

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;
const char* const kEventNames[] = {"kills",           "boss_kills",        "flying_kills", "items_broken",
                                   "gates_passed",    "gifts_opened",      "upgrades_bought",
                                   "characters_bought", "themes_seen",     "adverts_watched"};

// The resident memory of this process in kB (VmRSS of /proc/self/status), or -1 where the system does not
// give it. The soak compares it early and late in a long run to catch memory that grows level by level.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        try {
            return std::stol(line.substr(6));
        } catch (...) {
            return -1;
        }
    }
    return -1;
}

nlohmann::json KbOrNull(long kb) { return kb >= 0 ? nlohmann::json(kb) : nlohmann::json(nullptr); }
}  // namespace

// The listed event names are written first, so their keys are in the report even when All() does
// not hold them; All() then overwrites or adds by name. The engine object must still exist, though
// it may already be shut down.
nlohmann::json BuildReport(platform::Engine& engine, int levelsCompleted, int levelsLost, long frames,
                           double wallMs) {
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : engine.settings().All()) store[key] = value;
    nlohmann::json events = nlohmann::json::object();
    for (const char* name : kEventNames) events[name] = GameEvents::Get(name);
    for (const auto& [name, count] : GameEvents::All()) events[name] = count;
    const int64_t added = GameEvents::Get("coins_added"), removed = GameEvents::Get("coins_removed");
    nlohmann::json coins = {{"added", added}, {"removed", removed}, {"wallet", engine.settings().GetInt("COINS")}};
    return {{"levels_completed", levelsCompleted},
            {"levels_lost", levelsLost},
            {"frames", frames},
            {"wall_ms", wallMs},
            {"store", store},
            {"events", events},
            {"coins", coins},
            {"scene", engine.scenes().activeName()}};
}

// The switch has no default, so compilers that warn about unhandled enumerators can point at a
// newly added state.
const char* GameStateName(GameState s) {
    switch (s) {
        case GameState::MENU: return "MENU";
        case GameState::GAME: return "GAME";
        case GameState::LEVELCOMPLETE: return "LEVELCOMPLETE";
        case GameState::GAMEOVER: return "GAMEOVER";
        case GameState::SETTINGS: return "SETTINGS";
        case GameState::GIFT: return "GIFT";
    }
    return "?";
}

void InstallLocalHost(const Options& options) {
    LocalHost::Config config;
    config.adverts = !options.noAds;
    VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::make_unique<LocalHost>(config)));
}

// With no LocalHost installed the answer is false, so a run never ends on that account.
bool ExitRequested() {
    const LocalHost* host = LocalHost::Installed();
    return host && host->exitRequested();
}

platform::EngineConfig PrepareEngineConfig(const Options& options) {
    DevKeys::SetEnabled(DevKeys::Enabled() || options.devKeys);
    platform::Log::SetVerbose(options.verbose);
    RegisterGameTypes();
    InstallLocalHost(options);
    const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    platform::EngineConfig config;
    config.assetDir = options.assetDir;
    config.settings = platform::SqliteSettingsStore::Open((std::filesystem::path(dataDir) / "settings.db").string());
    config.seed = options.seed;
    // No sound output and no vibration motor until a runner opens a device: these keep nothing, unlike the
    // engine's recording defaults for tests, so a long run does not grow with every sound and tap.
    config.audioDevice = std::make_unique<platform::SilentAudioDevice>();
    config.haptics = std::make_unique<platform::NullHaptics>();
    return config;
}

// Has to run before LoadFirstScene, which finds scenes by their place in the build list.
void PrepareEngine(platform::Engine& engine) {
    SetBuildList(engine);
    platform::RegisterSynthClips(engine.audio());
}

bool LoadFirstScene(platform::Engine& engine, const Options& options) {
    // Index 0 is the loading scene, the first entry that SetBuildList puts in the list.
    int index = 0;
    if (!options.scene.empty()) {
        index = engine.scenes().IndexOf(options.scene);
        if (index < 0) {
            std::fprintf(stderr, "game: there is no scene named \"%s\"\n", options.scene.c_str());
            return false;
        }
    }
    if (!engine.scenes().LoadNow(index)) {
        std::fprintf(stderr, "game: the first scene failed to load: %s\n", engine.scenes().fatalError().c_str());
        return false;
    }
    return true;
}

std::unique_ptr<AutoplayBot> MakeBot(platform::Engine& engine, const Options& options) {
    if (!options.autoplay) return nullptr;
    auto bot = std::make_unique<AutoplayBot>(engine, options.levels);
    // Flushed line by line so that progress shows at once even when standard output is a pipe or a
    // file.
    bot->onLevelLine = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    return bot;
}

int RunHeadless(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    platform::Engine engine(PrepareEngineConfig(options));
    PrepareEngine(engine);
    if (!LoadFirstScene(engine, options)) return 1;
    std::unique_ptr<AutoplayBot> bot = MakeBot(engine, options);
    // Resident memory once the 10th level is over (its line comes when the menu of the next level is up),
    // and at the end of the run, which ends at the same point of a level's cycle.
    long rssAfter10 = -1;
    if (bot) {
        bot->onLevelLine = [&bot, &rssAfter10, print = bot->onLevelLine](const std::string& line) {
            if (bot->levelsPlayed() == 10) rssAfter10 = ResidentKb();
            print(line);
        };
    }
    // Without the bot: the frames asked for (one by default). With it: until the levels are played, or
    // --frames as a cap; a bot that never finishes is stopped after ten minutes of game time per level.
    const long cap = options.frames >= 0 ? options.frames
                     : bot             ? static_cast<long>(std::max(1, options.levels)) * 60L * 600L
                                       : 1L;
    long run = 0;
    for (; run < cap && !(bot && bot->Done()) && !ExitRequested(); ++run) {
        if (bot) bot->BeforeFrame();
        engine.RunFrame(kFrameTime);
        if (bot) bot->AfterFrame();
        if (!engine.scenes().fatalError().empty()) {
            std::fprintf(stderr, "game: a scene failed to load: %s\n", engine.scenes().fatalError().c_str());
            engine.Shutdown();
            return 1;
        }
    }
    const int won = bot ? bot->levelsWon() : 0;
    const int lost = bot ? bot->levelsLost() : 0;
    const bool unfinished = bot && !bot->Done() && options.frames < 0 && !ExitRequested();
    const long rssEnd = ResidentKb();  // before the shutdown frees the scene, as after the 10th level
    engine.Shutdown();
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    nlohmann::json report = BuildReport(engine, won, lost, run, wallMs);
    if (bot) {
        report["rss_kb_after_10"] = KbOrNull(rssAfter10);
        report["rss_kb_end"] = KbOrNull(rssEnd);
    }
    std::printf("%s\n", report.dump().c_str());
    if (unfinished) {
        std::fprintf(stderr, "game: the autoplay did not finish its levels in time\n");
        return 1;
    }
    return 0;
}

}  // namespace game

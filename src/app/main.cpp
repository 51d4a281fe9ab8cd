// The game command: the desktop game, or with --headless the same game without a window. In the web
// build main() starts the game in the page (its arguments come from the page's address) and returns.
#include <chrono>
#include <cstdio>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/log/Log.h"
#ifdef __EMSCRIPTEN__
#include "app/WebRunner.h"
#else
#include "app/AssetLocation.h"
#include "app/DesktopRunner.h"
#endif

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    auto options = game::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), game::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(game::UsageText(), stdout);
        return 0;
    }
    if (const std::string refused = game::RefusedOption(*options); !refused.empty()) {
        std::fprintf(stderr, "%s\n", refused.c_str());
        return 2;
    }
#ifdef __EMSCRIPTEN__
    (void)started;
    return game::RunWeb(*options);
#else
    const game::AssetLocation assets =
        game::LocateAssets(options->assetDir, game::InstalledAssetDir(argv[0]), game::BuildTreeAssetDir());
    if (assets.dir.empty()) {
        std::fprintf(stderr, "game: %s\n", assets.error.c_str());
        return 1;
    }
    platform::Log::Info("assets: " + assets.dir + " (" + assets.source + ")");
    options->assetDir = assets.dir;
    if (options->headless) return game::RunHeadless(*options);
    return game::RunDesktop(*options, started);
#endif
}

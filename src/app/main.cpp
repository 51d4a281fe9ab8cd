// The game command: the desktop game, or with --headless the same game without a window.
#include <chrono>
#include <cstdio>

#include "app/DesktopRunner.h"
#include "app/Options.h"
#include "app/Runner.h"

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
    if (options->headless) return game::RunHeadless(*options);
    return game::RunDesktop(*options, started);
}

// The game command: the desktop game, or with --headless the same game without a window.
#include <cstdio>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = game::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), game::UsageText());
        return 2;
    }
    if (!options->headless) {
        std::fprintf(stderr, "game: this build has no window yet; running headless\n");
        options->headless = true;
    }
    return game::RunHeadless(*options);
}

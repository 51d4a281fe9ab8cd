#pragma once
// The command line of the game command.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct Options {
    bool help = false;  // print the usage and exit
    bool headless = false;
    bool autoplay = false;
    bool stats = false;
    bool devKeys = false;
    bool verbose = false;  // debug lines on stderr too
    bool noAds = false;    // the local host has no advert ready
    int frames = -1;  // -1: run until quit (window) or until the levels are played (autoplay)
    int levels = 1;
    uint64_t seed = 1;
    std::string dataDir;  // empty: the per-user data folder
    std::string screenshot;
    std::string assetDir;  // empty: the installed assets, else this build's (app/AssetLocation.h)
    std::string scene;     // empty: the first scene of the build list
};

// Parses argv; on a bad command line returns nullopt and fills error with the reason.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* UsageText();
// The line that refuses an option this build does not allow (--scene without the developer keys, which
// a player's build never has); empty when everything asked for is allowed.
std::string RefusedOption(const Options& options);
// The per-user data folder of the platform (XDG data home on the desktop).
std::string DefaultDataDir();

}  // namespace game

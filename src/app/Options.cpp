/*
 * Turns the command line into an Options value and answers two questions about it: whether this
 * build allows what was asked, and where settings live when no folder was given. ParseOptions
 * walks the arguments once, starting from the defaults in Options, and gives up at the first bad
 * one with a reason in error. RefusedOption is a separate step on the parsed result, because a
 * well-formed option can still be disallowed. Nothing here changes global state;
 * PrepareEngineConfig later applies the values.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/DevKeys.h"

namespace game {

// The defaults quoted in this text are written by hand, so a changed initialiser in Options needs
// the same change here.
const char* UsageText() {
    return "usage: game [--headless] [--autoplay] [--frames N] [--levels N] [--seed S] [--data-dir DIR]\n"
           "            [--screenshot FILE] [--stats] [--dev-keys] [--asset-dir DIR] [--scene NAME] [--verbose]\n"
           "            [--no-ads] [--help]\n"
           "  --headless        run without a window\n"
           "  --autoplay        the built-in bot plays (headless: as fast as possible)\n"
           "  --frames N        stop after N frames (window: at a fixed 1/60 s per frame, no vsync)\n"
           "  --levels N        autoplay: levels to play (default 1)\n"
           "  --seed S          seed of the random source (default 1)\n"
           "  --data-dir DIR    folder of settings.db (default: the per-user data folder)\n"
           "  --screenshot FILE window: write a PNG of frame N (--frames, default 60; with --autoplay\n"
           "                    and no --frames, of the last frame of the run), then exit\n"
           "  --stats           print per-frame figures at exit (window: frame time, draw calls,\n"
           "                    live objects, start-up time)\n"
           "  --dev-keys        enable the developer keys\n"
           "  --verbose         also log the debug lines (each haptic tap, for one)\n"
           "  --no-ads          no advert is ever ready (the game shows its no-advert tip)\n"
           "  --asset-dir DIR   read scenes and templates from DIR (default: the installed game's\n"
           "                    share/squad-run/assets, else the assets of the source tree it was built from)\n"
           "  --scene NAME      developer keys only: start in the named scene instead of the first one\n"
           "                    (\"Game\", \"Shop\", or a test harness scene: \"main\", \"ExampleAD\",\n"
           "                    \"ExamplePay\", \"ExampleGift\", \"SdkPanels\")\n"
           "window keys: drag with the mouse or a finger, or steer with the arrow keys (or A, D);\n"
           "             F11 or Alt+Enter fullscreen, Escape quits\n";
}

namespace {
// Succeeds only if the number uses up the whole text: "12" passes, while "12x", "", " 12" and
// "+12" fail, as does a value too large for T. After a failure out may still have been written
// ("12x" leaves 12), so callers must not use it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

// A repeated option takes its last value, and a failure discards everything parsed so far.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Advances i past the value so that the loop does not read it as an option. The next
        // argument is taken whatever it looks like: "--data-dir --stats" names a folder "--stats".
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--dev-keys") {
            o.devKeys = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--frames" || a == "--levels") {
            // a views a whole argv string, so a.data() is null-terminated and can be passed as a C
            // string.
            const char* v = value(a.data());
            int n = 0;
            if (!v) return std::nullopt;
            // Refusing negatives keeps -1 in frames meaning "not given". Zero is accepted: a
            // headless run with --frames 0 runs no frame.
            if (!ParseNumber(v, n) || n < 0) {
                error = std::string(a) + " needs a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--frames" ? o.frames : o.levels) = n;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return std::nullopt;
            // The seed is unsigned, so "-1" is refused instead of wrapping round.
            if (!ParseNumber(v, o.seed)) {
                error = std::string("--seed needs a whole number, got \"") + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = v;
            // An empty name would look the same as no screenshot asked for.
            if (o.screenshot.empty()) {
                error = "--screenshot needs a file name";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = v;
            if (o.scene.empty()) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
        } else if (a == "--asset-dir") {
            const char* v = value("--asset-dir");
            if (!v) return std::nullopt;
            o.assetDir = v;
        } else {
            error = "unknown option \"" + std::string(a) + "\"";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the two options conflict in either order.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs the window; it cannot be used with --headless";
        return std::nullopt;
    }
    return o;
}

// Looks at options.devKeys as well as the global switch, since PrepareEngineConfig may not have
// turned that on yet.
std::string RefusedOption(const Options& options) {
    if (!options.scene.empty() && !options.devKeys && !DevKeys::Enabled())
        return "game: --scene opens developer scenes and needs --dev-keys";
    return {};
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/d the result is
// /d/squad-run; with neither variable it is a folder relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/squad-run";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/squad-run";
    return "squad-run-data";
}

}  // namespace game

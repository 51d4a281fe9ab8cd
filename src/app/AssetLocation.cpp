/*
 * Works out which asset folder the game reads from. InstalledAssetDir and BuildTreeAssetDir only
 * build candidate paths; LocateAssets tests them on disk and returns either a folder with its
 * label or an error line.
 */
#include "app/AssetLocation.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

// The installed assets relative to the installed executable's folder (set by the build from its
// install folders).
#ifndef GAME_INSTALLED_ASSET_DIR
#define GAME_INSTALLED_ASSET_DIR "../share/squad-run/assets"
#endif
#ifndef GAME_ASSET_DIR
#define GAME_ASSET_DIR "assets"
#endif

namespace game {

namespace fs = std::filesystem;

namespace {
bool IsFolder(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path count as false instead of
    // throwing.
    return !path.empty() && fs::is_directory(path, ec);
}
}  // namespace

AssetLocation LocateAssets(const std::string& explicitDir, const std::string& installedDir,
                           const std::string& buildDir) {
    // A named folder that does not exist ends the search, so a mistyped option never falls back to
    // other assets.
    if (!explicitDir.empty()) {
        if (IsFolder(explicitDir)) return {explicitDir, "--asset-dir", {}};
        return {{}, {}, "--asset-dir " + explicitDir + ": no such folder"};
    }
    if (IsFolder(installedDir)) return {installedDir, "installed", {}};
    if (IsFolder(buildDir)) return {buildDir, "build tree", {}};
    std::string looked;
    for (const std::string* d : {&installedDir, &buildDir})
        if (!d->empty()) looked += (looked.empty() ? "" : " and ") + *d;
    return {{}, {}, "no asset folder found (looked in " + (looked.empty() ? std::string("no place") : looked) +
                        "; --asset-dir names one)"};
}

std::string InstalledAssetDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        // No /proc (another Unix): the path the game was started by, when it names a file.
        if (!argv0 || !*argv0 || std::string_view(argv0).find('/') == std::string_view::npos) return {};
        // Resolves against the current directory, so it must still be the one the game was started
        // in.
        exe = fs::absolute(argv0, ec);
        if (ec) return {};
    }
    // With the default, /usr/bin/game gives /usr/share/squad-run/assets; the ".." is folded as
    // text, without touching the disk.
    return (exe.parent_path() / GAME_INSTALLED_ASSET_DIR).lexically_normal().string();
}

std::string BuildTreeAssetDir() { return GAME_ASSET_DIR; }

std::string FontFolderOverride() {
    const char* dir = std::getenv("SQUAD_RUN_FONT_DIR");
    // A std::string cannot be built from the null that getenv returns for an unset variable.
    return dir ? dir : "";
}

}  // namespace game

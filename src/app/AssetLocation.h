#pragma once
// Where the game command reads its scenes, templates and levels. The first of these that applies wins:
//
//   1. --asset-dir DIR, as given (it must be a folder);
//   2. the installed game's folder, beside the executable: <exe dir>/../share/squad-run/assets (what
//      `cmake --install` and the Debian package lay out);
//   3. the assets of the source tree the game was built from (build/<preset>/bin/game run in place).
//
// main() locates them once at start, logs which folder it uses, and stops with one line when none
// exists. The font files are looked up separately (platform/sdl/FontAtlas): in the system's font folders
// (the packages fonts-dejavu-core and fonts-droid-fallback), or, when the environment variable
// SQUAD_RUN_FONT_DIR names a folder, in that folder alone, by the same file names.
#include <string>

namespace game {

struct AssetLocation {
    std::string dir;     // empty: nothing found
    std::string source;  // "--asset-dir", "installed" or "build tree"
    std::string error;   // why nothing was found, one line
};

// installedDir and buildDir are the candidates 2 and 3 (either may be empty: not available).
AssetLocation LocateAssets(const std::string& explicitDir, const std::string& installedDir,
                           const std::string& buildDir);

// The candidates of this executable: the installed folder relative to the running executable
// (/proc/self/exe; argv0 where that cannot be read), and the source tree's folder compiled in.
std::string InstalledAssetDir(const char* argv0);
std::string BuildTreeAssetDir();

// The folder of SQUAD_RUN_FONT_DIR; empty when it is not set (the system's font folders).
std::string FontFolderOverride();

}  // namespace game

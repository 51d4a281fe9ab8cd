// Where the game command finds its assets: an explicit folder, the installed copy beside the
// executable, the build's source tree, in that order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/AssetLocation.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class AssetLocationTest : public ::testing::Test {
protected:
    AssetLocationTest() {
        root = fs::temp_directory_path() / ("asset-location-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* d : {"given", "installed", "build"}) fs::create_directories(root / d);
        std::ofstream(root / "a-file") << "not a folder";
    }
    ~AssetLocationTest() override { fs::remove_all(root); }
    std::string At(const char* name) const { return name[0] ? (root / name).string() : std::string(); }

    fs::path root;
};

TEST_F(AssetLocationTest, FirstCandidateThatIsAFolderWins) {
    struct Case {
        const char* given;
        const char* installed;
        const char* build;
        const char* expectDir;  // "" : nothing found
        const char* expectSource;
    };
    const Case cases[] = {
        {"given", "installed", "build", "given", "--asset-dir"},
        {"", "installed", "build", "installed", "installed"},  // an installed game ignores the source tree
        {"", "missing", "build", "build", "build tree"},       // run in place from build/<preset>/bin
        {"", "", "build", "build", "build tree"},              // no executable path known
        {"", "a-file", "build", "build", "build tree"},        // only folders count
        {"", "missing", "missing-too", "", ""},
        {"missing", "installed", "build", "", ""},  // a folder asked for by name is never second-guessed
        {"a-file", "installed", "build", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.given) + " | " + c.installed + " | " + c.build);
        const AssetLocation got = LocateAssets(At(c.given), At(c.installed), At(c.build));
        EXPECT_EQ(got.dir, At(c.expectDir));
        EXPECT_EQ(got.source, c.expectSource);
        EXPECT_EQ(got.error.empty(), c.expectDir[0] != '\0') << got.error;
    }
}

TEST_F(AssetLocationTest, FailureNamesWhereItLooked) {
    AssetLocation got = LocateAssets(At("missing"), At("installed"), At("build"));
    EXPECT_NE(got.error.find(At("missing")), std::string::npos) << got.error;
    EXPECT_NE(got.error.find("--asset-dir"), std::string::npos) << got.error;

    got = LocateAssets("", At("gone"), At("gone-too"));
    EXPECT_NE(got.error.find(At("gone")), std::string::npos) << got.error;
    EXPECT_NE(got.error.find(At("gone-too")), std::string::npos) << got.error;
    EXPECT_EQ(got.error.find('\n'), std::string::npos) << "one line";
}

TEST(AssetLocationPaths, InstalledFolderIsBesideTheRunningExecutable) {
    // The test executable stands in for the game: build/<dir>/bin/<exe> -> build/<dir>/share/squad-run/assets.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(InstalledAssetDir(nullptr), (exe.parent_path().parent_path() / "share/squad-run/assets").string());
}

}  // namespace
}  // namespace game

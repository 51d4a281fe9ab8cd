// The window options of the game command: what parses, and what is refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace game {
namespace {

// The parser takes an argument count and array as main receives them, so a program name goes into
// slot 0 ahead of the options. The list is taken by value, so the insertion leaves a caller's
// table of cases unchanged.
std::optional<Options> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "game");
    return ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(OptionsTest, WindowRunsParse) {
    std::string error;
    auto o = Parse({"--autoplay", "--screenshot", "run.png", "--frames", "900", "--levels", "3", "--stats"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->headless);
    EXPECT_TRUE(o->autoplay);
    EXPECT_TRUE(o->stats);
    EXPECT_EQ(o->screenshot, "run.png");
    EXPECT_EQ(o->frames, 900);
    EXPECT_EQ(o->levels, 3);
    EXPECT_FALSE(o->noAds);

    o = Parse({"--asset-dir", "fixture/assets", "--dev-keys", "--scene", "Shop", "--verbose", "--no-ads"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->verbose);
    EXPECT_TRUE(o->noAds);
    EXPECT_EQ(o->assetDir, "fixture/assets");
    EXPECT_TRUE(o->devKeys);
    EXPECT_EQ(o->scene, "Shop");

    for (const char* help : {"--help", "-h"}) {
        o = Parse({help}, error);
        ASSERT_TRUE(o) << help;
        EXPECT_TRUE(o->help);
    }
}

TEST(OptionsTest, BadWindowOptionsAreRefusedWithTheReason) {
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    // The first two rows put --headless before and after --screenshot, so the clash must be found
    // in either order. An empty value and a missing one are different faults: "" after
    // --screenshot asks for a file name, while nothing after it says that a value is needed.
    const Case cases[] = {
        {{"--headless", "--screenshot", "a.png"}, "--headless"},
        {{"--screenshot", "a.png", "--headless", "--frames", "5"}, "--headless"},
        {{"--screenshot", ""}, "file name"},
        {{"--screenshot"}, "needs a value"},
        {{"--frames", "-3"}, "whole number"},
        {{"--levels", "two"}, "whole number"},
        {{"--fullscreen"}, "unknown option"},
        {{"--scene", ""}, "scene name"},
        {{"--scene"}, "needs a value"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps the message of an earlier refusal from satisfying the
        // search below.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.args.front();
        // Matching a fragment leaves the rest of the message free to change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace game

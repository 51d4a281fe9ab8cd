// The glyph warmer: which texts a scene that has just started can show (its hidden screens and the
// other scenes of the build list included), and the queue that rasterises them within a frame budget.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/GlyphWarmer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;

class GlyphWarmerTest : public testing::Test {
protected:
    GlyphWarmerTest() : dir(fs::temp_directory_path() / ("glyph_warmer_" + std::to_string(::getpid()))) {
        fs::create_directories(dir / "scenes");
        // The first scene shows a menu and keeps a results screen hidden; the second is the shop.
        std::ofstream(dir / "scenes/Main.json") << R"({"objects":[
 {"name":"Menu","transform":{},"components":[{"type":"Text","text":"开始"}]},
 {"name":"Results","active":false,"transform":{},"components":[],"children":[
  {"name":"Claim","transform":{},"components":[{"type":"Text","text":"领取"}]}]}
]})";
        std::ofstream(dir / "scenes/Shop.json") << R"({"objects":[
 {"name":"Buy","transform":{},"components":[{"type":"Text","text":"购买"}]}
]})";
    }
    ~GlyphWarmerTest() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(GlyphWarmerTest, AStartedSceneOffersItsHiddenLabelsTheOtherScenesAndWhatCodeWroteLast) {
    RegisterUiTypes();
    EngineConfig config;
    config.assetDir = dir.string();
    Engine engine(std::move(config));
    engine.scenes().SetBuildList({{"Main", "scenes/Main.json"}, {"Shop", "scenes/Shop.json"}});
    ASSERT_TRUE(engine.scenes().LoadNow(0)) << engine.scenes().fatalError();
    engine.RunFrame(1 / 60.f);
    engine.scene().Find("Menu")->GetComponent<Text>()->text = "关卡 3";  // written by code at start

    const std::vector<std::string> texts = GlyphWarmer::SceneTexts(engine);
    auto at = [&](const std::string& s) { return std::find(texts.begin(), texts.end(), s) - texts.begin(); };
    const auto n = static_cast<std::ptrdiff_t>(texts.size());
    EXPECT_LT(at("领取"), n) << "a hidden screen's label";
    EXPECT_LT(at("购买"), n) << "a label of another scene of the build list";
    EXPECT_LT(at("开始"), n) << "as its document wrote it";
    ASSERT_LT(at("关卡 3"), n) << "as code left it";
    EXPECT_GT(at("关卡 3"), at("购买")) << "the scene as it is now comes last, so it is rasterised first";
}

TEST_F(GlyphWarmerTest, QueuedGlyphsAreRasterisedOnceAndAtLeastOneAFrame) {
    FontAtlas atlas{256};
    atlas.OpenFiles("", "");
    GlyphWarmer warmer;
    atlas.Glyph(U'x');  // already in the atlas
    warmer.Queue(atlas, "abcax");
    EXPECT_EQ(warmer.pending(), 3u) << "new characters once each";

    const auto now = std::chrono::steady_clock::now();
    warmer.Rasterise(atlas, now - std::chrono::seconds(1), std::chrono::microseconds(0));
    EXPECT_EQ(warmer.pending(), 2u) << "a spent budget still rasterises one";
    EXPECT_TRUE(atlas.IsCached(U'c')) << "the last queued goes first";

    warmer.Rasterise(atlas, std::chrono::steady_clock::now(), std::chrono::seconds(10));
    EXPECT_EQ(warmer.pending(), 0u);
    for (char32_t c : {U'a', U'b', U'c'}) EXPECT_TRUE(atlas.IsCached(c));
    warmer.Queue(atlas, "cab");
    EXPECT_EQ(warmer.pending(), 0u);
    warmer.Rasterise(atlas, now, std::chrono::microseconds(0));  // nothing to do
}

}  // namespace
}  // namespace platform::sdl

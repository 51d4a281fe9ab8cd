// Every document the game ships, through the loader with the game's types, on its own: each template
// spawned into an empty scene and each scene built, then run for a few frames (the documents the loader
// fuzzing starts from). Each loads and builds; a scene logs no error. A template out of its context may
// say what it misses (a flyer without the parent it swoops from), in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "support/GameFixture.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// Asset-relative paths of the JSON documents below assets/<folder>, sorted.
std::vector<std::string> Documents(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path("assets") / folder))
        if (entry.path().extension() == ".json") out.push_back(fs::relative(entry.path(), "assets").generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedDocumentsTest : public GameFixture {};

TEST_F(ShippedDocumentsTest, EveryTemplateSpawnsAloneAndRuns) {
    const std::vector<std::string> templates = Documents("templates");
    ASSERT_GE(templates.size(), 40u);
    for (const std::string& file : templates) {
        SCOPED_TRACE(file);
        platform::LogCapture log;
        const platform::TemplateDoc* doc = engine->assets().LoadDocument(file);
        ASSERT_NE(doc, nullptr) << engine->assets().lastError();
        for (int copy = 0; copy < 2; ++copy)
            ASSERT_NE(engine->assets().Instantiate(*doc, engine->scene(), glm::vec3(0, 0, 10.0f * copy),
                                                   glm::quat(1, 0, 0, 0)),
                      nullptr);
        Frames(3);
        for (const platform::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
        engine->scene().ClearAll();
    }
}

TEST_F(ShippedDocumentsTest, EverySceneOfTheBuildListBuildsAndRunsWithoutAnError) {
    for (const platform::SceneEntry& entry : engine->scenes().buildList()) {
        SCOPED_TRACE(entry.file);
        platform::LogCapture log;
        ASSERT_TRUE(engine->scenes().LoadNow(engine->scenes().IndexOf(entry.name))) << engine->scenes().fatalError();
        Frames(3);
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u) << log.Lines()[0].text;
    }
}

}  // namespace
}  // namespace game::testing

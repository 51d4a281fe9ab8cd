/*
 * Checks when the level badge shows a number and when it shows the gift. A table row goes into the
 * settings store, then a one-badge scene is built from JSON and run for a frame, and the
 * component's fields and two child objects are compared with the row. The store has to be filled
 * before that frame, since the component takes its values from there.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/LevelCounter.h"
#include "platform/data/AssetLibrary.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using nlohmann::json;
using testing::GameFixture;

class LevelCounterTest : public GameFixture {};

TEST_F(LevelCounterTest, ShowsTheLevelNumberOrTheGiftIcon) {
    struct Case {
        int level, counter, multiplayer;
        const char* text;
        bool gift;
    };
    // The gift appears where counter plus multiplayer is 5: 4 + 1, 3 + 2 and 5 + 0, but not 3 + 3
    // = 6. Otherwise the text is level plus multiplayer, so 7 and 3 give "10".
    const Case cases[] = {
        {7, 2, 1, "8", false},  // the current level as the player counts it
        {7, 4, 1, "", true},    // the current level gives the gift
        {0, 0, 1, "1", false},
        {7, 3, 2, "", true},    // the next level is the gift level
        {7, 3, 3, "10", false},
        {7, 5, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << "/" << c.counter << "/" << c.multiplayer);
        // A restarted fixture keeps one row's stored values and scene out of the next.
        TearDown();
        SetUp();
        store().SetInt("LEVEL", c.level);
        store().SetInt("LEVELCOUNTER", c.counter);
        // Both children start in the opposite of the expected state, so a component that did
        // nothing would fail.
        const json scene = {
            {"objects",
             {{{"name", "Badge"},
               {"components",
                {{{"type", "LevelCounter"},
                  {"multiplayer", c.multiplayer},
                  {"levelCol", "@Number"},
                  {"levelGift", "@Gift"},
                  {"levelText1", "@Label"}}}},
               {"children",
                {{{"name", "Number"}, {"active", c.gift}},
                 {{"name", "Gift"}, {"active", !c.gift}},
                 {{"name", "Label"}, {"components", {{{"type", "Text"}, {"text", "?"}}}}}}}}}}};
        const platform::TemplateDoc* doc = engine->assets().AddDocument("scenes/strip.json", scene.dump());
        ASSERT_NE(doc, nullptr) << engine->assets().lastError();
        ASSERT_TRUE(engine->assets().BuildScene(*doc, engine->scene()));
        Frames(1);
        platform::GameObject* badge = engine->scene().Find("Badge");
        const LevelCounter* lc = badge->GetComponent<LevelCounter>();
        EXPECT_EQ(lc->levelCounter, c.counter + c.multiplayer);
        EXPECT_EQ(lc->gameLevel, c.level + c.multiplayer);
        EXPECT_EQ(lc->levelText1->text, c.text);
        EXPECT_EQ(lc->levelCol->activeSelf(), !c.gift);
        EXPECT_EQ(lc->levelGift->activeSelf(), c.gift);
    }
}

}  // namespace
}  // namespace game

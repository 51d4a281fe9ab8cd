// The theme look: scenery, finish platform, sky and fog, road, gradients and progress bar follow the stored
// theme index when the scene is created.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/DevKeys.h"
#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/BackgroundAndFog.h"
#include "meta/ChangRoadMaterial.h"
#include "meta/EnvironmentManger.h"
#include "meta/FinishPlatForm.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::Color;
using platform::LogCapture;
using platform::LogLevel;

// Colour i of each list: distinct per list and per theme, so a wrong list or a wrong entry shows.
Color Sky(int i) { return Color::FromHex(0x102030 + 0x10 * i); }
// The step of 0x10 changes just the low byte, so Tint(2) is 0x405080 and entries 0 to 4 never
// carry into the next channel.
Color Tint(int i) { return Color::FromHex(0x405060 + 0x10 * i); }
Color Bar(int i) { return Color::FromHex(0x708090 + 0x10 * i); }
// Colours are compared as text, which hides float rounding and makes a failed check readable. Each
// channel should lie in 0 to 1 and is rounded to the nearest byte: 0.25 gives 63.75, plus 0.5 is
// 64.25, cut to 64 and printed as 40.
std::string Hex(const Color& c) {
    // Room for the hash sign, six digits and the terminating zero.
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                  static_cast<int>(c.b * 255 + 0.5f));
    return s;
}

// Joins entry(0) to entry(n - 1) into a JSON array; n = 0 gives "[]". The entry function must
// return a std::string holding finished JSON, since nothing is quoted or escaped here and the
// separator is a plain char pointer.
template <class F>
std::string List(int n, F entry) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + entry(i);
    return out + "]";
}
// A quoted scene reference: Ref("Side", 3) gives "@Side3" with its quotes, which must match a name
// made by Objects with the same prefix.
std::string Ref(const char* prefix, int i) { return "\"@" + std::string(prefix) + std::to_string(i) + "\""; }
// A material that has nothing but a name, which is all the tests compare.
std::string Mat(const char* prefix, int i) {
    return "{\"name\": \"" + std::string(prefix) + std::to_string(i) + "\"}";
}
// Bare child objects without components, named prefix0 and up, for the Ref entries to point at.
std::string Objects(const char* prefix, int n) {
    return List(n, [&](int i) { return "{\"name\": \"" + std::string(prefix) + std::to_string(i) + "\"}"; });
}

// A game scene with the hub first, a scene-wide fog setting before the sky (as the game scene has it), and
// every theme component with lists of `n` entries.
std::string ThemeScene(int n) {
    // The fog starts off and white, so a test can tell whether BackgroundAndFog changed it. The
    // camera starts with Skybox and the mesh renderers without materials for the same reason. The
    // field names, odd spellings included, are the keys the components are loaded by and must stay
    // as they are.
    return R"({"objects": [
  {"name": "Hub", "components": [{"type": "UIManager"}]},
  {"name": "Environment", "components": [
    {"type": "RenderEnvironment", "settings": {"fog": false, "fogColor": "#ffffff"}}]},
  {"name": "Scenery", "components": [{"type": "EnvironmentManger", "sideEnvironment": )" +
           List(n, [](int i) { return Ref("Side", i); }) + R"(}], "children": )" + Objects("Side", n) + R"(},
  {"name": "Finish", "components": [{"type": "FinishPlatForm", "bigMountain": "@Mountain", "changeAfter": 4,
     "materialTypes": )" +
           List(n, [](int i) { return Mat("mountain", i); }) + R"(, "levelComplteTexts": "@WinTexts",
     "giftTexts": "@GiftTexts", "flag": "@Flag", "escapedPeople": "@People", "finsihPlatforms": )" +
           List(n, [](int i) { return Ref("Platform", i); }) + R"(}],
   "children": [{"name": "Mountain", "components": [{"type": "MeshRenderer"}]},
     {"name": "WinTexts"}, {"name": "GiftTexts"}, {"name": "Flag"}, {"name": "People"},
     {"name": "Platforms", "children": )" +
           Objects("Platform", n) + R"(}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "clearFlags": "Skybox"},
     {"type": "BackgroundAndFog", "camColors": )" +
           List(n, [](int i) { return "\"" + Hex(Sky(i)) + "\""; }) + R"(}]},
  {"name": "Road", "components": [{"type": "MeshRenderer"}, {"type": "ChangRoadMaterial", "materialTypes": )" +
           List(n, [](int i) { return Mat("road", i); }) + R"(}]},
  {"name": "Gradient", "components": [
    {"type": "GradiandColors", "gradiant": ["@SkyTop", "@SkyBottom"], "gredColors": )" +
           List(n, [](int i) { return "\"" + Hex(Tint(i)) + "\""; }) + R"(}],
   "children": [{"name": "SkyTop", "components": [{"type": "SpriteRenderer"}]},
                {"name": "SkyBottom", "components": [{"type": "SpriteRenderer"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "RectTransform"},
       {"type": "ProgresBarColor", "Images": ["@BarFill", "@BarFrame"], "colors": )" +
           List(n, [](int i) { return "\"" + Hex(Bar(i)) + "\""; }) + R"(}],
     "children": [{"name": "BarFill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                  {"name": "BarFrame", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}
]})";
}

// The material names repeat those of the scene's road, so a spawned piece is expected to show the
// same name as the road already there.
constexpr const char* kRoadPiece = R"({"objects": [{"name": "RoadPiece", "components": [
  {"type": "MeshRenderer"},
  {"type": "ChangRoadMaterial", "materialTypes": [{"name": "road0"}, {"name": "road1"}, {"name": "road2"},
                                                 {"name": "road3"}, {"name": "road4"}]}]}]})";

class ThemeTest : public testing::GameFixture {
protected:
    // The base set-up comes first because UseScene needs the engine. Five entries are one per
    // theme; a test that wants another length calls UseScene again.
    void SetUp() override {
        GameFixture::SetUp();
        // Statics outlive a test within the process, so a manager registered by an earlier test
        // must not count as the first one here.
        EnvironmentManger::ResetStatics();
        UseScene(5);
    }
    void TearDown() override {
        EnvironmentManger::ResetStatics();
        GameFixture::TearDown();
    }
    // The length is part of the path, so the four-entry and five-entry scenes can both be added to
    // one engine. The last call decides which scene is build index 0, the one Build loads.
    void UseScene(int listLength) {
        const std::string path = "scenes/themes" + std::to_string(listLength) + ".json";
        ASSERT_NE(engine->assets().AddDocument(path, ThemeScene(listLength)), nullptr) << engine->assets().lastError();
        engine->scenes().SetBuildList({{"Game", path}});
    }
    // Builds the scene: everything created, as on a scene load, before the first frame.
    void Build() { ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError(); }
    // One full key stroke. The frame after the key goes down lets the game see the press; the
    // frame after the release makes a following PressN a new press instead of a held key.
    void PressN() {
        engine->input().PushKeyDown(platform::Key::N);
        Frames(1);
        engine->input().PushKeyUp(platform::Key::N);
        Frames(1);
    }

    // Reads the object's own flag, not that of its parents. A missing object fails the test by
    // name and returns false, so an expected "hidden" cannot pass by a misspelt name.
    bool Active(const std::string& name) {
        platform::GameObject* go = FindAny(name);
        EXPECT_NE(go, nullptr) << name;
        return go && go->activeSelf();
    }
    // Scene::Find sees active objects only; hidden scenery is found through its parent.
    platform::GameObject* FindAny(const std::string& name) {
        for (platform::GameObject* root : engine->scene().RootObjects())
            if (platform::GameObject* go = FindBelow(root, name)) return go;
        return nullptr;
    }
    // Depth first, the object itself before its children; the first match wins, so names looked up
    // this way should be unique in the scene.
    static platform::GameObject* FindBelow(platform::GameObject* go, const std::string& name) {
        if (go->name == name) return go;
        for (platform::Transform* c : go->transform().children())
            if (platform::GameObject* found = FindBelow(c->gameObject(), name)) return found;
        return nullptr;
    }
    // Index of the one active object among prefix0 to prefix4, or -1 when none is active. Absent
    // objects are skipped. If several are active the test fails and the highest index is returned.
    int ShownIndex(const char* prefix) {
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (platform::GameObject* go = FindAny(prefix + std::to_string(i)); go && go->activeSelf()) {
                EXPECT_EQ(shown, -1) << prefix << ": more than one shown";
                shown = i;
            }
        return shown;
    }
    // The object must exist and have a MeshRenderer, as the result is dereferenced directly.
    platform::MeshRenderer& Renderer(const char* name) {
        return *FindAny(name)->GetComponent<platform::MeshRenderer>();
    }
    platform::Camera& Cam() { return *Find("Main Camera")->GetComponent<platform::Camera>(); }
};

// Every list shows the entry of the stored theme; a stale 5 counts as theme 0 and is wrapped in the store.
TEST_F(ThemeTest, EveryListAppliesTheEntryOfTheStoredTheme) {
    struct Case {
        int32_t stored, shown, storedAfter;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{4, 4, 4}, Case{5, 0, 0}}) {
        SCOPED_TRACE("stored index " + std::to_string(c.stored));
        // The index must be stored before Build, because the components read it while they are
        // created.
        store().SetInt("INDEXCOUNT", c.stored);
        // A new capture per case, so the error count below covers this build alone.
        LogCapture log;
        Build();
        EXPECT_EQ(store().GetInt("INDEXCOUNT"), c.storedAfter);
        EXPECT_EQ(ShownIndex("Side"), c.shown);
        EXPECT_EQ(ShownIndex("Platform"), c.shown);
        EXPECT_EQ(Renderer("Mountain").material().name, "mountain" + std::to_string(c.shown));
        EXPECT_EQ(Renderer("Road").material().name, "road" + std::to_string(c.shown));
        EXPECT_EQ(Hex(Cam().backgroundColor), Hex(Sky(c.shown)));
        // The scene asks for Skybox, so this shows that the component switched the mode; the
        // background colour is used when the camera clears to a solid colour.
        EXPECT_EQ(Cam().clearFlags, platform::CameraClearFlags::SolidColor);
        EXPECT_EQ(Hex(engine->render().fogColor), Hex(Sky(c.shown))) << "the fog takes the sky's colour";
        EXPECT_TRUE(engine->render().fog) << "switched on over the scene's own setting";
        for (const char* sprite : {"SkyTop", "SkyBottom"})
            EXPECT_EQ(Hex(FindAny(sprite)->GetComponent<platform::SpriteRenderer>()->color), Hex(Tint(c.shown)))
                << sprite;
        for (const char* image : {"BarFill", "BarFrame"})
            EXPECT_EQ(Hex(FindAny(image)->GetComponent<platform::Image>()->color), Hex(Bar(c.shown))) << image;
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        Frames(1);
        EXPECT_EQ(ShownIndex("Side"), c.shown) << "nothing changes after the first frame";
    }
}

// The level-complete look needs a counter strictly below changeAfter (4); from 4 on the platform shows
// the gift look.
TEST_F(ThemeTest, FinishLookTurnsToTheGiftLookAtChangeAfter) {
    struct Case {
        int32_t counter;
        bool giftLook;
    };
    // The values sit on both sides of the limit: 3 < 4 keeps the level-complete look, while 4 < 4
    // is false and gives the gift look.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE("level counter " + std::to_string(c.counter));
        store().SetInt("LEVELCOUNTER", c.counter);
        // Each case loads the scene anew, so the objects' active flags start from the document and
        // not from the case before.
        Build();
        EXPECT_EQ(Active("WinTexts"), !c.giftLook);
        EXPECT_EQ(Active("Flag"), !c.giftLook);
        EXPECT_EQ(Active("GiftTexts"), c.giftLook);
        EXPECT_EQ(Active("People"), c.giftLook);
        EXPECT_EQ(engine->scene().FindObjectOfType<FinishPlatForm>()->levelCount, c.counter);
    }
}

// Road pieces laid while the level is built, or any time later, are created with the theme's material.
TEST_F(ThemeTest, ARoadPieceSpawnedLaterTakesTheThemeMaterial) {
    store().SetInt("INDEXCOUNT", 3);
    Build();
    // Lets the scene run first, so the piece arrives well after the scene's own components have
    // started.
    Frames(5);
    ASSERT_NE(engine->assets().AddDocument("templates/ThemeRoadPiece.json", kRoadPiece), nullptr);
    const platform::TemplateDoc* doc = engine->assets().Template("ThemeRoadPiece");
    ASSERT_NE(doc, nullptr);
    // No frame runs between this call and the checks, so the material has to be set during
    // creation. The quaternion is written w first and means no rotation.
    platform::GameObject* piece =
        engine->assets().Instantiate(*doc, engine->scene(), {0, 0, 40}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(piece, nullptr);
    auto* r = piece->GetComponent<platform::MeshRenderer>();
    EXPECT_EQ(r->material().name, "road3");
    EXPECT_TRUE(r->enabled());
}

// N steps the side scenery only, only with developer keys on, wraps after the last set, and never
// touches the stored index or the other theme lists.
TEST_F(ThemeTest, NCyclesOnlyTheSideSceneryWithDeveloperKeys) {
    // Starting at 3 puts the last set one step away: the first accepted press shows 4, the second
    // wraps to 0.
    store().SetInt("INDEXCOUNT", 3);
    Build();
    Frames(1);
    PressN();
    EXPECT_EQ(ShownIndex("Side"), 3) << "developer keys are off";

    DevKeys::SetEnabled(true);
    PressN();
    EXPECT_EQ(ShownIndex("Side"), 4);
    PressN();
    EXPECT_EQ(ShownIndex("Side"), 0) << "wraps after the fifth set";
    // The manager steps its own copy of the index; the stored one stays 3, as checked next.
    EXPECT_EQ(EnvironmentManger::instance->indexCount, 0);
    EXPECT_EQ(store().GetInt("INDEXCOUNT"), 3);
    EXPECT_EQ(ShownIndex("Platform"), 3);
    EXPECT_EQ(Renderer("Road").material().name, "road3");
    EXPECT_EQ(Hex(Cam().backgroundColor), Hex(Sky(3)));

    // The next visit of the scene shows the stored theme again.
    Build();
    EXPECT_EQ(ShownIndex("Side"), 3);
}

TEST_F(ThemeTest, TheFirstLiveManagerIsTheRegisteredOne) {
    Build();
    EnvironmentManger* first = EnvironmentManger::instance.Get();
    ASSERT_NE(first, nullptr);
    platform::GameObject* extra = engine->scene().CreateObject("Extra");
    // A second live manager in the same scene must not replace the registered one.
    extra->AddComponent<EnvironmentManger>();  // logs its empty list
    EXPECT_EQ(EnvironmentManger::instance.Get(), first);

    Build();  // the same theme again: the reload's manager takes over from the destroyed one (compared with
              // the live scene's, since the new one may well sit where the old one was)
    EnvironmentManger* now = EnvironmentManger::instance.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, engine->scene().FindObjectOfType<EnvironmentManger>());
    // The extra object belonged to the scene that was replaced, so it must not be the one
    // registered after the reload.
    EXPECT_NE(now->gameObject()->name, "Extra");
}

// A list without an entry per theme is reported once per component, naming the object and the list, and
// nothing is taken from it.
TEST_F(ThemeTest, ShortListsAreReportedAndLeftAlone) {
    UseScene(4);
    // Index 1 would fit a list of four, so the test shows that the length of the list is checked
    // and not just the index.
    store().SetInt("INDEXCOUNT", 1);
    LogCapture log;
    Build();
    struct Expected {
        const char* object;
        const char* list;
    };
    // One pair per list, seven in all; Finish appears twice because it has two lists.
    for (const Expected e : {Expected{"Scenery", "sideEnvironment"}, Expected{"Finish", "finsihPlatforms"},
                             Expected{"Finish", "materialTypes"}, Expected{"Main Camera", "camColors"},
                             Expected{"Road", "materialTypes"}, Expected{"Gradient", "gredColors"},
                             Expected{"Bar", "colors"}}) {
        // A line counts when it is an error, has the object's name in quotes and names the list
        // with its length, so two lists on one object are told apart.
        int lines = 0;
        for (const platform::LogLine& l : log.Lines())
            if (l.level == LogLevel::Error && l.text.find("\"" + std::string(e.object) + "\"") != std::string::npos &&
                l.text.find(std::string(": ") + e.list + " has 4 entries") != std::string::npos)
                ++lines;
        EXPECT_EQ(lines, 1) << e.object << " " << e.list;
    }
    // Seven matches the pairs above, so no other error was logged.
    EXPECT_EQ(log.Count(LogLevel::Error), 7u);

    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Active("Side" + std::to_string(i))) << "no scenery hidden";
        EXPECT_TRUE(Active("Platform" + std::to_string(i))) << "no platform hidden";
    }
    EXPECT_TRUE(Renderer("Mountain").materials.empty());
    EXPECT_TRUE(Renderer("Road").materials.empty());
    EXPECT_NE(Hex(Cam().backgroundColor), Hex(Sky(1)));
    EXPECT_FALSE(engine->render().fog) << "the scene's own fog setting stays";
    EXPECT_EQ(FindAny("SkyTop")->GetComponent<platform::SpriteRenderer>()->color, Color{});
    EXPECT_EQ(FindAny("BarFill")->GetComponent<platform::Image>()->color, Color{});
    // The look that needs no list still follows the counter.
    EXPECT_TRUE(Active("WinTexts"));
    EXPECT_FALSE(Active("GiftTexts"));

    DevKeys::SetEnabled(true);
    Frames(1);
    PressN();
    // Picking a set would leave one of the four active, so the first and the last cannot both be
    // shown unless the press did nothing.
    EXPECT_TRUE(Active("Side0") && Active("Side3")) << "N cannot pick from a short list either";
}

// A theme component on an object without the renderer or camera it drives: one error line, the rest of
// its work still done.
constexpr const char* kBrokenPieces = R"({"objects": [{"name": "Broken", "children": [
  {"name": "Sky Without Camera", "components": [{"type": "BackgroundAndFog",
     "camColors": ["#000001", "#000002", "#000003", "#000004", "#000005"]}]},
  {"name": "Bare Road", "components": [{"type": "ChangRoadMaterial",
     "materialTypes": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}]}]},
  {"name": "Finish Without Mountain", "components": [{"type": "FinishPlatForm", "bigMountain": "@Plain Mountain",
     "materialTypes": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}],
     "finsihPlatforms": ["@P0", "@P1", "@P2", "@P3", "@P4"]}],
   "children": [{"name": "Plain Mountain"}, {"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "P3"},
                {"name": "P4"}]}]}]})";

TEST_F(ThemeTest, MissingRendererOrCameraIsReportedOnce) {
    // Index 2 picks the third entry of each list.
    store().SetInt("INDEXCOUNT", 2);
    Build();
    Frames(1);
    ASSERT_NE(engine->assets().AddDocument("templates/ThemeBroken.json", kBrokenPieces), nullptr)
        << engine->assets().lastError();
    const platform::TemplateDoc* doc = engine->assets().Template("ThemeBroken");
    ASSERT_NE(doc, nullptr);
    // The capture starts after the healthy scene is built and has run a frame, so the three errors
    // below come from the broken pieces alone.
    LogCapture log;
    ASSERT_NE(engine->assets().Instantiate(*doc, engine->scene(), {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BackgroundAndFog on \"Sky Without Camera\": no Camera"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ChangRoadMaterial on \"Bare Road\": no MeshRenderer"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "FinishPlatForm on \"Finish Without Mountain\": bigMountain \"Plain Mountain\" has no "
                             "MeshRenderer"));
    // The scene had set the fog to Sky(2), #102050, so the new value must come from the component
    // without a camera.
    EXPECT_EQ(Hex(engine->render().fogColor), "#000003") << "the fog needs no camera";
    // Names are matched whole, so P0 to P4 are not mixed up with the scene's Platform0 to
    // Platform4.
    EXPECT_EQ(ShownIndex("P"), 2) << "the platforms need no mountain renderer";
    EXPECT_EQ(Hex(Cam().backgroundColor), Hex(Sky(2))) << "the scene's own camera is left alone";
    // The incomplete components must also get through ordinary frames after their creation.
    Frames(2);
}

}  // namespace
}  // namespace game

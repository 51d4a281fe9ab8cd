// The data loader: every supported field type read from a document, and every kind of broken document
// turned into exactly one error line (file, JSON path, expected, found) and a null document, never a crash.
#include "platform/data/AssetLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
// Numbering starts at 1, so a number in a document has to match a listed value, not a position.
// The unnamed namespace closes right after this enum because the specialisation below has to stand
// in a namespace that encloses the primary template, which an unnamed one inside platform does
// not.
enum class LoaderTeam { Red = 1, Blue = 2 };
}  // namespace

// Gives the loader the words that a document may use for the enum, so the text "Blue" is read as
// the value 2.
template <>
struct EnumNames<LoaderTeam> {
    // The order of the pairs shows in error lines: a wrong name or number is answered with
    // "expected one of Red, Blue". Adding or reordering entries changes the lines expected by the
    // two enum cases further down.
    static constexpr std::pair<const char*, LoaderTeam> values[] = {{"Red", LoaderTeam::Red},
                                                                    {"Blue", LoaderTeam::Blue}};
};

namespace {

// A plain record, not a component and not registered by name. The loader reaches it only through
// LoaderUnit's fields, once as a single value and once as list elements, and reads its keys from
// Describe.
struct LoaderWave {
    int32_t count = 0;
    float delay = 0.0f;
    // A reference inside a record resolves like one directly on a component. It stays empty when
    // the record leaves the key out, as the first entry of "waves" does.
    Handle<GameObject> spawnPoint;
    // The key texts are what a document writes. An unlisted key is an error and not ignored: "cnt"
    // inside firstWave is reported as not being a field of the record.
    static void Describe(FieldList<LoaderWave>& f) {
        f.Add("count", &LoaderWave::count).Add("delay", &LoaderWave::delay).Add("spawnPoint", &LoaderWave::spawnPoint);
    }
};

// The counterpart that units point at: the target of a component reference and the receiver of an
// event call.
class LoaderBeacon : public Component {
public:
    int32_t power = 0;
    // Counts Ping calls so that a test can see an event arrive. It is left out of Describe, so a
    // document cannot set it.
    int pings = 0;
    void Ping() { ++pings; }
    // Method makes Ping callable by name from an event list. An event naming "Pong" fails while
    // the document is checked, long before anything is invoked.
    static void Describe(FieldList<LoaderBeacon>& f) { f.Add("power", &LoaderBeacon::power).Method("Ping", &LoaderBeacon::Ping); }
};

// Carries a field for each kind of value the tests read: scalars, text, vectors, rotation,
// colours, enum, references, template, lists, records and events. A field added here also needs a
// line in Describe, or documents that use its key are rejected.
class LoaderUnit : public Component {
public:
    bool alive = false;
    // Deliberately not zero: the object "Other" omits this key, and finding 5 there shows that the
    // default was kept and not overwritten by a zero.
    int32_t health = 5;
    float speed = 0.0f;
    std::string label;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    // The identity rotation, with w given first. Documents do not write four quaternion parts here
    // but three angles in degrees, and an array of four numbers is refused.
    glm::quat turn{1, 0, 0, 0};
    Color tint;
    // A second colour beside tint lets one document use both accepted spellings, the "#rrggbb"
    // text and the number array.
    Color shade;
    LoaderTeam team = LoaderTeam::Red;
    Handle<GameObject> target;
    // A document writes the object's reference here, and the loader looks up the component on that
    // object. An object without a LoaderBeacon is refused while the document is checked.
    Handle<LoaderBeacon> beacon;
    TemplateRef bullet;
    std::vector<int32_t> numbers;
    std::vector<Handle<GameObject>> points;
    LoaderWave firstWave;
    std::vector<LoaderWave> waves;
    EventList onHit;

    // Ties each JSON key to its member. The type of the member decides how the value is read and
    // which "expected ..." text a wrong value gets, so changing a member's type also changes the
    // error lines below.
    static void Describe(FieldList<LoaderUnit>& f) {
        f.Add("alive", &LoaderUnit::alive)
            .Add("health", &LoaderUnit::health)
            .Add("speed", &LoaderUnit::speed)
            .Add("label", &LoaderUnit::label)
            .Add("v2", &LoaderUnit::v2)
            .Add("v3", &LoaderUnit::v3)
            .Add("v4", &LoaderUnit::v4)
            .Add("turn", &LoaderUnit::turn)
            .Add("tint", &LoaderUnit::tint)
            .Add("shade", &LoaderUnit::shade)
            .Add("team", &LoaderUnit::team)
            .Add("target", &LoaderUnit::target)
            .Add("beacon", &LoaderUnit::beacon)
            .Add("bullet", &LoaderUnit::bullet)
            .Add("numbers", &LoaderUnit::numbers)
            .Add("points", &LoaderUnit::points)
            .Add("firstWave", &LoaderUnit::firstWave)
            .Add("waves", &LoaderUnit::waves)
            .Add("onHit", &LoaderUnit::onHit);
    }
};

// Registration runs while this file's globals are initialised, so both types are known before a
// test loads a document. The lambda returns a value only because a constant needs one. The
// registered texts are what "type" and "component" have to match in documents.
const bool kRegistered = [] {
    TypeRegistry::Get().Register<LoaderUnit>("LoaderUnit");
    TypeRegistry::Get().Register<LoaderBeacon>("LoaderBeacon");
    return true;
}();

// Has exactly one root object, which is a rule for documents under "templates/"; two roots or none
// are refused in the broken cases below.
constexpr const char* kBulletTemplate = R"({"objects": [{"name": "Bullet", "components": [{"type": "LoaderBeacon"}]}]})";

// Mixes the spellings on purpose: objects referenced by id ("@unit") and by name ("@Beacon"), a
// layer as number and as name, a scale as one number and as three. The Unit refers to its own
// child, which comes later in the text, so references cannot be resolved in a single pass from top
// to bottom. The mangling test at the end uses this same text, so it has to stay valid.
constexpr const char* kGoodScene = R"({"objects": [
  {"name": "Unit", "id": "unit", "tag": "Enemy", "layer": 3,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
   "components": [{"type": "LoaderUnit", "alive": true, "health": -12, "speed": 2.5, "label": "等级 one",
                   "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 90, 0],
                   "tint": "#ff8000", "shade": [0.5, 0.25, 0], "team": "Blue",
                   "target": "@Beacon", "beacon": "@Beacon", "bullet": "loader_bullet",
                   "numbers": [1, 2, 3], "points": ["@unit", "@Beacon", null],
                   "firstWave": {"count": 3, "delay": 0.5, "spawnPoint": "@Beacon"},
                   "waves": [{"count": 1}, {"count": 2, "spawnPoint": "@unit"}],
                   "onHit": [{"target": "@Beacon", "component": "LoaderBeacon", "method": "Ping"}]}],
   "children": [
     {"name": "Beacon", "layer": "Ground", "active": false, "transform": {"scale": [1, 2, 3]},
      "components": [{"type": "LoaderBeacon", "power": 7}]}
   ]},
  {"name": "Other", "components": [{"type": "LoaderUnit", "target": "@unit"}]}
]})";

// Gives each test its own engine with an empty scene, two layer names and one template, so nothing
// loaded by one test is seen by the next.
class LoaderTest : public testing::Test {
protected:
    // Runs after the members below are initialised, so the assets reference is already bound to
    // the engine here.
    LoaderTest() {
        // A name's place in this list is its layer number: "Ground" stands second and therefore
        // becomes layer 1.
        assets.SetLayerNames({"Default", "Ground"});
        // Has to be added before a document that names "loader_bullet", since a template reference
        // is checked when the document is added. The short name maps to this path, with the folder
        // and the extension supplied by the library.
        assets.AddDocument("templates/loader_bullet.json", kBulletTemplate);
    }
    // Has to be declared before the two references, because members are initialised in declaration
    // order and both are bound to parts of the engine.
    Engine engine;
    AssetLibrary& assets = engine.assets();
    Scene& scene = engine.scene();
};

// The first build of a scene takes the components the document was checked on, with their references
// bound again to the built objects; later builds fill fresh components from the document. All must give
// this scene.
TEST_F(LoaderTest, EveryFieldTypeIsReadFromTheDocument) {
    // Adding parses and checks the text but builds nothing. The returned document can then be
    // built more than once, as the loop does.
    const TemplateDoc* doc = assets.AddDocument("scenes/good.json", kGoodScene);
    ASSERT_NE(doc, nullptr) << assets.lastError();
    for (const char* build : {"first build", "second build"}) {
        SCOPED_TRACE(build);
        // Empties the scene, so that the lookups by name below find the objects of the current
        // build and not those of the one before. Pointers from the previous pass must not be kept,
        // which is why each pass looks everything up again.
        scene.ClearAll();
        ASSERT_TRUE(assets.BuildScene(*doc, scene));

        GameObject* unitGo = scene.Find("Unit");
        ASSERT_NE(unitGo, nullptr);
        auto* u = unitGo->GetComponent<LoaderUnit>();
        ASSERT_NE(u, nullptr);
        // Reached as the first child of the Unit, which also checks that "children" was turned
        // into real nesting.
        GameObject* beaconGo = unitGo->transform().GetChild(0)->gameObject();
        auto* beacon = beaconGo->GetComponent<LoaderBeacon>();
        ASSERT_NE(beacon, nullptr);

        EXPECT_EQ(unitGo->tag, "Enemy");
        EXPECT_EQ(unitGo->layer, 3);
        EXPECT_EQ(unitGo->transform().localPosition(), glm::vec3(1, 2, 3));
        // The single number 2 stands for all three axes, while the Beacon's array [1, 2, 3] gives
        // each axis its own scale.
        EXPECT_EQ(unitGo->transform().localScale(), glm::vec3(2));
        // Angles are in degrees. A turn of 90 about y carries forward from (0, 0, 1) to (1, 0, 0),
        // so x becomes 1. The comparison allows a small error because the value passes through
        // sine and cosine.
        EXPECT_NEAR(unitGo->transform().forward().x, 1.0f, 1e-5f);
        EXPECT_EQ(beaconGo->name, "Beacon");
        // The name "Ground" was translated through the layer list set in the fixture; the Unit's
        // plain number 3 is taken as it is, although no name is given for it.
        EXPECT_EQ(beaconGo->layer, 1);
        EXPECT_FALSE(beaconGo->activeSelf());
        EXPECT_EQ(beaconGo->transform().localScale(), glm::vec3(1, 2, 3));
        EXPECT_EQ(beacon->power, 7);

        EXPECT_TRUE(u->alive);
        EXPECT_EQ(u->health, -12);
        EXPECT_FLOAT_EQ(u->speed, 2.5f);
        EXPECT_EQ(u->label, "等级 one");
        EXPECT_EQ(u->v2, glm::vec2(1, 2));
        EXPECT_EQ(u->v3, glm::vec3(1, 2, 3));
        EXPECT_EQ(u->v4, glm::vec4(1, 2, 3, 4));
        // The same 90 degree turn as on the transform, here read into a component's quaternion
        // field and applied by hand to (0, 0, 1).
        EXPECT_NEAR((u->turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
        // Each pair of hex digits is divided by 255: ff gives 255/255 = 1, 80 gives 128/255, 00
        // gives 0. The text has no alpha digits, so alpha is filled in as 1.
        EXPECT_EQ(u->tint, (Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
        // An array of three numbers is taken as it stands, without division by 255, and gets the
        // same alpha of 1.
        EXPECT_EQ(u->shade, (Color{0.5f, 0.25f, 0.0f, 1.0f}));
        EXPECT_EQ(u->team, LoaderTeam::Blue);
        EXPECT_EQ(u->target.Get(), beaconGo);
        EXPECT_EQ(u->beacon.Get(), beacon);
        EXPECT_EQ(u->bullet.name, "loader_bullet");
        // The reference holds the loaded document beside its name, and it is the very object that
        // the library hands out for that name, not a second copy.
        EXPECT_EQ(u->bullet.doc, assets.Template("loader_bullet"));
        EXPECT_EQ(u->numbers, (std::vector<int32_t>{1, 2, 3}));
        ASSERT_EQ(u->points.size(), 3u);
        EXPECT_EQ(u->points[0].Get(), unitGo);
        EXPECT_EQ(u->points[1].Get(), beaconGo);
        // A null in a list is kept as an empty handle and still takes its place, which is why the
        // size above is 3 and not 2.
        EXPECT_FALSE(u->points[2]);
        EXPECT_EQ(u->firstWave.count, 3);
        EXPECT_FLOAT_EQ(u->firstWave.delay, 0.5f);
        EXPECT_EQ(u->firstWave.spawnPoint.Get(), beaconGo);
        ASSERT_EQ(u->waves.size(), 2u);
        EXPECT_EQ(u->waves[0].count, 1);
        EXPECT_FALSE(u->waves[0].spawnPoint);
        EXPECT_EQ(u->waves[1].spawnPoint.Get(), unitGo);
        // Calls Ping on the Beacon through the target, component and method named in "onHit". The
        // count is 1 in both passes, so the second build has a beacon of its own and the event
        // list is bound to that one.
        u->onHit.Invoke();
        EXPECT_EQ(beacon->pings, 1);

        // Fields the document leaves out keep the code's defaults.
        auto* other = scene.Find("Other")->GetComponent<LoaderUnit>();
        EXPECT_EQ(other->health, 5);
        // A second root can refer to an object under the first one: references cover the whole
        // document, not just the object's own branch.
        EXPECT_EQ(other->target.Get(), unitGo);
    }
}

// A reference names an object by its id, else by a name no other object has; an id wins over another
// object's name, and a name whose owner also has its own id stays a name of that owner.
TEST_F(LoaderTest, AnIdWinsOverAnotherObjectsNameAndANameStaysWithItsOwner) {
    // "Gate" is both the id of Post and the name of another object, which makes "@Gate" the
    // contested reference. Tower has a name and an id that differ, so both ways of naming one
    // object can be tried.
    const TemplateDoc* doc = assets.AddDocument("scenes/ids.json", R"({"objects": [
      {"name": "Post", "id": "Gate"},
      {"name": "Gate"},
      {"name": "Tower", "id": "tower"},
      {"name": "Unit", "components": [{"type": "LoaderUnit", "points": ["@Gate", "@Post", "@Tower", "@tower"]}]}
    ]})");
    ASSERT_NE(doc, nullptr) << assets.lastError();
    ASSERT_TRUE(assets.BuildScene(*doc, scene));
    const auto* u = scene.Find("Unit")->GetComponent<LoaderUnit>();
    ASSERT_EQ(u->points.size(), 4u);
    // "@Gate" finds the id first and gives Post, so the object that is merely named Gate is not
    // chosen and the text is not reported as ambiguous.
    EXPECT_EQ(u->points[0].Get(), scene.Find("Post"));
    // Post is still found by its name although it also has an id, so giving an object an id does
    // not break references that used its name.
    EXPECT_EQ(u->points[1].Get(), scene.Find("Post"));
    EXPECT_EQ(u->points[2].Get(), scene.Find("Tower"));
    EXPECT_EQ(u->points[3].Get(), scene.Find("Tower"));
}

TEST_F(LoaderTest, DocumentsAreCachedAndReadFromTheAssetFolder) {
    // Pointers are compared, not contents: asking again has to give the same document. Asking by
    // full path reaches the same entry as asking by short name, so the two calls cannot end up
    // with separate copies.
    const TemplateDoc* a = assets.Template("loader_bullet");
    EXPECT_EQ(assets.Template("loader_bullet"), a);
    EXPECT_EQ(assets.LoadDocument("templates/loader_bullet.json"), a);

    // Started only now, so the count below covers the missing file alone.
    LogCapture log;
    EXPECT_EQ(assets.LoadDocument("scenes/does_not_exist.json"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    // The line names the path as it was asked for, relative to the asset folder, followed by the
    // reason. The same text stays available through lastError, so a caller can report it without
    // reading the log.
    EXPECT_EQ(log.Lines()[0].text, "scenes/does_not_exist.json: file not found in the assets");
    EXPECT_EQ(assets.lastError(), log.Lines()[0].text);
}

// The sizes cover an empty file, a single byte, both sides of 4096 and a long file that is no
// multiple of it: 300001 is 73 * 4096 + 993, so a reader working in such blocks ends on a partial
// one.
TEST(AssetFilesTest, FilesAreReadWholeWhateverTheirSize) {
    // The process id keeps test runs going on at the same time from writing into each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("asset_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    AssetLibrary lib(dir.string());
    for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{300001}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        // The pattern repeats every 26 bytes, which does not divide 4096 (the remainder is 14). A
        // block of that size read twice, skipped or put in the wrong place would therefore shift
        // the letters and fail the comparison.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
        // The stream is a temporary, destroyed at the end of this statement, which flushes and
        // closes the file before ReadFile opens it. Opening it again in the next round cuts the
        // old contents off first.
        std::ofstream(dir / "scenes/f.bin", std::ios::binary) << bytes;
        const auto read = lib.ReadFile("scenes/f.bin");
        // An empty file has to come back as an empty string, not as a missing value; only this
        // check tells the two apart for size 0.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, bytes);
    }
    // A folder where a file should be is not a file.
    LogCapture log;
    EXPECT_FALSE(lib.ReadFile("scenes").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(LoaderTest, AssetPathsThatLeaveTheAssetFolderAreRejectedWithOneLine) {
    // Four ways out: a parent step at the front, an absolute path, a path that starts in a real
    // folder ("scenes/.." cancels out and the second ".." then leaves), and an empty path that
    // names no file.
    for (const char* path : {"../secret.json", "/etc/passwd", "scenes/../../x.json", ""}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the count of one holds for that path alone.
        LogCapture log;
        EXPECT_EQ(assets.LoadDocument(path), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    LogCapture log;
    // ReadFile refuses the path by itself, so raw reads are held to the same rule as documents.
    EXPECT_FALSE(assets.ReadFile("../CMakeLists.txt").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// One row of the table: what labels the row in a failure message, and file is part of the input,
// since a path under "templates/" brings the rule of exactly one root object.
struct BrokenCase {
    const char* what;
    const char* file;
    std::string text;
    std::string line;  // the whole expected error line
};

// Wraps the given fields in the smallest scene with one LoaderUnit, so the fields sit at
// /objects/0/components/0. The comma is written only when there are fields, as a trailing one
// would make the text a syntax error and hide the error under test.
std::string SceneWithUnit(const std::string& fields) {
    return R"({"objects": [{"name": "Unit", "components": [{"type": "LoaderUnit")" +
           (fields.empty() ? std::string() : ", " + fields) + "}]}]}";
}

// Builds the long path of the nesting case. With 256 arrays open, each holding the next as its
// element 0, the 257th bracket is found at "/0" written 256 times.
std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST_F(LoaderTest, BrokenDocumentsGiveOneClearLineAndNoDocument) {
    // The start of the expected line for rows made with SceneWithUnit. It ends in a slash so that
    // the field name can follow directly.
    const std::string unitPath = "scenes/bad.json: /objects/0/components/0/";
    // Numbers fail at different stages. 3000000000 is a valid integer but above 2147483647, so the
    // field refuses it, and 1e300 fits a double but not a float. 1e400 fits neither and is refused
    // by the parser, which quotes it as written, while the field's message prints 1e300 as 1e+300.
    // Rows that expect /objects/0/components/0 depend on the unit being the first object.
    const BrokenCase cases[] = {
        {"wrong value type", "scenes/bad.json", SceneWithUnit(R"("health": "ten")"),
         unitPath + R"(health: expected integer, found "ten")"},
        {"fraction for an integer", "scenes/bad.json", SceneWithUnit(R"("health": 1.5)"),
         unitPath + "health: expected integer, found 1.5"},
        {"integer above int32", "scenes/bad.json", SceneWithUnit(R"("health": 3000000000)"),
         unitPath + "health: expected 32-bit integer, found 3000000000"},
        {"integer below int32", "scenes/bad.json", SceneWithUnit(R"("health": -2147483649)"),
         unitPath + "health: expected 32-bit integer, found -2147483649"},
        {"integer above int64", "scenes/bad.json", SceneWithUnit(R"("health": 18446744073709551615)"),
         unitPath + "health: expected 32-bit integer, found 18446744073709551615"},
        {"float beyond float range", "scenes/bad.json", SceneWithUnit(R"("speed": 1e300)"),
         unitPath + "speed: expected number, found 1e+300"},
        {"boolean as number", "scenes/bad.json", SceneWithUnit(R"("alive": 1)"),
         unitPath + "alive: expected boolean, found 1"},
        {"unknown component type", "scenes/bad.json",
         R"({"objects": [{"name": "Unit", "components": [{"type": "Nope"}]}]})",
         R"(scenes/bad.json: /objects/0/components/0/type: expected a registered component type, found "Nope")"},
        {"component without a type", "scenes/bad.json",
         R"({"objects": [{"name": "Unit", "components": [{"health": 3}]}]})",
         "scenes/bad.json: /objects/0/components/0/type: expected component type name, found nothing"},
        {"unknown field", "scenes/bad.json", SceneWithUnit(R"("helth": 3)"),
         unitPath + R"(helth: expected a field of LoaderUnit, found "helth")"},
        {"dangling reference", "scenes/bad.json", SceneWithUnit(R"("target": "@nope")"),
         unitPath + R"(target: expected a reference to an object of this document, found "@nope")"},
        {"reference without @", "scenes/bad.json", SceneWithUnit(R"("target": "Unit")"),
         unitPath + R"(target: expected reference "@id" or null, found "Unit")"},
        {"ambiguous name reference", "scenes/bad.json",
         R"({"objects": [{"name": "Enemy"}, {"name": "Enemy"},
                         {"name": "Unit", "components": [{"type": "LoaderUnit", "target": "@Enemy"}]}]})",
         R"(scenes/bad.json: /objects/2/components/0/target: expected a reference to one object, found "@Enemy", a name that several objects share)"},
        {"reference to an object without the component", "scenes/bad.json",
         R"({"objects": [{"name": "Plain"}, {"name": "Unit", "components": [{"type": "LoaderUnit", "beacon": "@Plain"}]}]})",
         R"(scenes/bad.json: /objects/1/components/0/beacon: expected a reference to an object with a LoaderBeacon, found "@Plain")"},
        {"missing template", "scenes/bad.json", SceneWithUnit(R"("bullet": "nope")"),
         unitPath + R"(bullet: expected an existing template, found "nope")"},
        {"template name that leaves the folder", "scenes/bad.json", SceneWithUnit(R"("bullet": "../../x")"),
         unitPath + R"(bullet: expected an existing template, found "../../x")"},
        {"enum name unknown", "scenes/bad.json", SceneWithUnit(R"("team": "Green")"),
         unitPath + R"(team: expected one of Red, Blue, found "Green")"},
        {"enum number unknown", "scenes/bad.json", SceneWithUnit(R"("team": 7)"),
         unitPath + R"(team: expected one of Red, Blue, found 7)"},
        {"vector too short", "scenes/bad.json", SceneWithUnit(R"("v3": [1, 2])"),
         unitPath + "v3: expected array of 3 numbers, found [1,2]"},
        {"vector too long", "scenes/bad.json", SceneWithUnit(R"("v2": [1, 2, 3])"),
         unitPath + "v2: expected array of 2 numbers, found [1,2,3]"},
        {"vector element not a number", "scenes/bad.json", SceneWithUnit(R"("v3": [1, "y", 3])"),
         unitPath + R"(v3/1: expected number, found "y")"},
        {"colour text", "scenes/bad.json", SceneWithUnit(R"("tint": "#12345z")"),
         unitPath + R"(tint: expected colour "#rrggbb" or [r, g, b, a], found "#12345z")"},
        {"transform position of the wrong length", "scenes/bad.json",
         R"({"objects": [{"name": "Unit", "transform": {"position": [1, 2]}}]})",
         "scenes/bad.json: /objects/0/transform/position: expected array of 3 numbers, found [1,2]"},
        {"unknown transform key", "scenes/bad.json",
         R"({"objects": [{"name": "Unit", "transform": {"pos": [1, 2, 3]}}]})",
         R"(scenes/bad.json: /objects/0/transform/pos: expected one of position, rotation, scale, found "pos")"},
        {"wrong value deep in a child", "scenes/bad.json",
         R"({"objects": [{"name": "Root", "children": [{"name": "A"},
             {"name": "B", "components": [{"type": "LoaderUnit", "health": "ten"}]}]}]})",
         R"(scenes/bad.json: /objects/0/children/1/components/0/health: expected integer, found "ten")"},
        {"wrong value inside a record list", "scenes/bad.json", SceneWithUnit(R"("waves": [{"count": 1}, {"count": true}])"),
         unitPath + "waves/1/count: expected integer, found true"},
        {"unknown field of a record", "scenes/bad.json", SceneWithUnit(R"("firstWave": {"cnt": 1})"),
         unitPath + R"(firstWave/cnt: expected a field of the record, found "cnt")"},
        {"event method unknown", "scenes/bad.json",
         R"({"objects": [{"name": "B", "components": [{"type": "LoaderBeacon"}]},
             {"name": "Unit", "components": [{"type": "LoaderUnit",
               "onHit": [{"target": "@B", "component": "LoaderBeacon", "method": "Pong"}]}]}]})",
         R"(scenes/bad.json: /objects/1/components/0/onHit/0: expected a method of LoaderBeacon, found "Pong")"},
        {"event target without the component", "scenes/bad.json",
         R"({"objects": [{"name": "B"},
             {"name": "Unit", "components": [{"type": "LoaderUnit",
               "onHit": [{"target": "@B", "component": "LoaderBeacon", "method": "Ping"}]}]}]})",
         R"(scenes/bad.json: /objects/1/components/0/onHit/0/target: expected a reference to an object with a LoaderBeacon, found "@B")"},
        {"non-JSON text", "scenes/bad.json", "this is not json",
         "scenes/bad.json: /: expected a JSON document, found a syntax error at line 1, column 2 (invalid literal; "
         "last read: 'th')"},
        {"truncated JSON", "scenes/bad.json", R"({"objects": [{"name": "A")",
         "scenes/bad.json: /: expected a JSON document, found a syntax error at line 1, column 26 (unexpected end "
         "of input; expected '}')"},
        {"root is not an object", "scenes/bad.json", "[1, 2]",
         R"(scenes/bad.json: /: expected an object with an "objects" array, found [1,2])"},
        {"objects missing", "scenes/bad.json", R"({"things": []})",
         R"(scenes/bad.json: /objects: expected array of objects, found nothing)"},
        {"object without a name", "scenes/bad.json", R"({"objects": [{"tag": "x"}]})",
         "scenes/bad.json: /objects/0/name: expected string, found nothing"},
        {"unknown object key", "scenes/bad.json", R"({"objects": [{"name": "A", "nmae": "B"}]})",
         R"(scenes/bad.json: /objects/0/nmae: expected one of name, id, tag, layer, active, transform, components, children, found "nmae")"},
        {"id used twice", "scenes/bad.json", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         R"(scenes/bad.json: /objects/1/id: expected an id used once, found "x" a second time)"},
        {"layer out of range", "scenes/bad.json", R"({"objects": [{"name": "A", "layer": 32}]})",
         "scenes/bad.json: /objects/0/layer: expected layer number 0 to 31 or a layer name, found 32"},
        {"active not a boolean", "scenes/bad.json", R"({"objects": [{"name": "A", "active": "yes"}]})",
         R"(scenes/bad.json: /objects/0/active: expected boolean, found "yes")"},
        {"template with two roots", "templates/two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})",
         "templates/two.json: /objects: expected exactly one root object in a template, found 2"},
        {"template with no root", "templates/none.json", R"({"objects": []})",
         "templates/none.json: /objects: expected exactly one root object in a template, found 0"},
        {"self-including template", "templates/loop.json",
         R"({"objects": [{"name": "L", "components": [{"type": "LoaderUnit", "bullet": "loop"}]}]})",
         R"(templates/loop.json: /objects/0/components/0/bullet: expected a template that does not include itself, found "loop")"},
        // The document's frame.
        {"key given twice", "scenes/bad.json", R"({"objects": [{"name": "A", "name": "B"}]})",
         R"(scenes/bad.json: /objects/0/name: expected a key used once, found "name" a second time)"},
        {"nesting too deep", "scenes/bad.json", std::string(300, '[') + std::string(300, ']'),
         "scenes/bad.json: " + Repeat("/0", 256) + ": expected at most 256 nested arrays and objects, found more"},
        {"number beyond a double", "scenes/bad.json", SceneWithUnit(R"("speed": 1e400)"),
         unitPath + "speed: expected a number within the range of a double, found 1e400"},
        {"invalid UTF-8 in a string", "scenes/bad.json", "{\"objects\": [{\"name\": \"\xff\"}]}",
         "scenes/bad.json: /: expected a JSON document, found a syntax error at line 1, column 24 (invalid "
         "string: ill-formed UTF-8 byte; last read: '\"\xff')"},
        {"objects not an array", "scenes/bad.json", R"({"objects": {"name": "A"}})",
         R"(scenes/bad.json: /objects: expected array of objects, found {"name":"A"})"},
        {"object entry not an object", "scenes/bad.json", R"({"objects": [{"name": "A"}, 5]})",
         "scenes/bad.json: /objects/1: expected object, found 5"},
        {"children not an array", "scenes/bad.json", R"({"objects": [{"name": "A", "children": {}}]})",
         "scenes/bad.json: /objects/0/children: expected array, found {}"},
        {"child not an object", "scenes/bad.json", R"({"objects": [{"name": "A", "children": ["B"]}]})",
         R"(scenes/bad.json: /objects/0/children/0: expected object, found "B")"},
        {"name not a string", "scenes/bad.json", R"({"objects": [{"name": 7}]})",
         "scenes/bad.json: /objects/0/name: expected string, found 7"},
        {"id not a string", "scenes/bad.json", R"({"objects": [{"name": "A", "id": 3}]})",
         "scenes/bad.json: /objects/0/id: expected string, found 3"},
        {"tag not a string", "scenes/bad.json", R"({"objects": [{"name": "A", "tag": true}]})",
         "scenes/bad.json: /objects/0/tag: expected string, found true"},
        {"layer name unknown", "scenes/bad.json", R"({"objects": [{"name": "A", "layer": "Sky"}]})",
         R"(scenes/bad.json: /objects/0/layer: expected layer number 0 to 31 or a layer name, found "Sky")"},
        {"negative layer", "scenes/bad.json", R"({"objects": [{"name": "A", "layer": -1}]})",
         "scenes/bad.json: /objects/0/layer: expected layer number 0 to 31 or a layer name, found -1"},
        {"transform not an object", "scenes/bad.json", R"({"objects": [{"name": "A", "transform": [1, 2, 3]}]})",
         "scenes/bad.json: /objects/0/transform: expected object, found [1,2,3]"},
        {"transform rotation too short", "scenes/bad.json",
         R"({"objects": [{"name": "A", "transform": {"rotation": [0, 90]}}]})",
         "scenes/bad.json: /objects/0/transform/rotation: expected array of 3 numbers, found [0,90]"},
        {"transform scale as text", "scenes/bad.json", R"({"objects": [{"name": "A", "transform": {"scale": "big"}}]})",
         R"(scenes/bad.json: /objects/0/transform/scale: expected array of 3 numbers, found "big")"},
        {"transform scale beyond a float", "scenes/bad.json",
         R"({"objects": [{"name": "A", "transform": {"scale": 1e39}}]})",
         "scenes/bad.json: /objects/0/transform/scale: expected number, found 1e+39"},
        {"components not an array", "scenes/bad.json", R"({"objects": [{"name": "A", "components": {}}]})",
         "scenes/bad.json: /objects/0/components: expected array, found {}"},
        {"component not an object", "scenes/bad.json", R"({"objects": [{"name": "A", "components": ["LoaderUnit"]}]})",
         R"(scenes/bad.json: /objects/0/components/0: expected object, found "LoaderUnit")"},
        {"component type not a string", "scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": 5}]}]})",
         "scenes/bad.json: /objects/0/components/0/type: expected component type name, found 5"},
        // Names from the document with a line break in them: escaped, so the report stays one line.
        {"object key with a line break", "scenes/bad.json", R"({"objects": [{"name": "A", "tr\nsform": {}}]})",
         R"(scenes/bad.json: /objects/0/tr\nsform: expected one of name, id, tag, layer, active, transform, components, children, found "tr\nsform")"},
        {"field key with control characters", "scenes/bad.json", SceneWithUnit(R"("hea\u0001lth\t": 3)"),
         unitPath + R"(hea\u0001lth\t: expected a field of LoaderUnit, found "hea\u0001lth\t")"},
        {"dangling reference with a line break", "scenes/bad.json", SceneWithUnit(R"("target": "@a\r\nb")"),
         unitPath + R"(target: expected a reference to an object of this document, found "@a\r\nb")"},
        // Field values.
        {"string field given a number", "scenes/bad.json", SceneWithUnit(R"("label": 5)"),
         unitPath + "label: expected string, found 5"},
        {"colour of the wrong length", "scenes/bad.json", SceneWithUnit(R"("tint": "#fff")"),
         unitPath + R"(tint: expected colour "#rrggbb" or [r, g, b, a], found "#fff")"},
        {"colour array too short", "scenes/bad.json", SceneWithUnit(R"("shade": [1])"),
         unitPath + "shade: expected array of 3 to 4 numbers, found [1]"},
        {"rotation field too long", "scenes/bad.json", SceneWithUnit(R"("turn": [0, 0, 0, 0])"),
         unitPath + "turn: expected array of 3 numbers, found [0,0,0,0]"},
        {"template name not a string", "scenes/bad.json", SceneWithUnit(R"("bullet": 5)"),
         unitPath + "bullet: expected template name, found 5"},
        {"empty template name", "scenes/bad.json", SceneWithUnit(R"("bullet": "")"),
         unitPath + R"(bullet: expected template name, found "")"},
        {"list field not an array", "scenes/bad.json", SceneWithUnit(R"("numbers": 5)"),
         unitPath + "numbers: expected array, found 5"},
        {"list element of the wrong type", "scenes/bad.json", SceneWithUnit(R"("numbers": [1, "x"])"),
         unitPath + R"(numbers/1: expected integer, found "x")"},
        {"dangling reference in a list", "scenes/bad.json", SceneWithUnit(R"("points": ["@Unit", "@gone"])"),
         unitPath + R"(points/1: expected a reference to an object of this document, found "@gone")"},
        {"record not an object", "scenes/bad.json", SceneWithUnit(R"("firstWave": 5)"),
         unitPath + "firstWave: expected object, found 5"},
        {"event list not an array", "scenes/bad.json", SceneWithUnit(R"("onHit": {})"),
         unitPath + R"(onHit: expected array of {"target": "@id", "component": "Type", "method": "Name"}, found {})"},
        {"event call without a method", "scenes/bad.json", SceneWithUnit(R"("onHit": [{"target": "@Unit", "component": "LoaderUnit"}])"),
         unitPath + R"(onHit/0: expected {"target": "@id", "component": "Type", "method": "Name"}, found {"target":"@Unit","component":"LoaderUnit"})"},
        {"event component type unknown", "scenes/bad.json",
         SceneWithUnit(R"("onHit": [{"target": "@Unit", "component": "Nope", "method": "Ping"}])"),
         unitPath + R"(onHit/0: expected a registered component type, found "Nope")"},
        {"event target not a reference", "scenes/bad.json",
         SceneWithUnit(R"("onHit": [{"target": 5, "component": "LoaderBeacon", "method": "Ping"}])"),
         unitPath + R"(onHit/0/target: expected reference "@id" or null, found 5)"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be created inside the loop: lines from an earlier row would otherwise count
        // against this one.
        LogCapture log;
        EXPECT_EQ(assets.AddDocument(c.file, c.text), nullptr);
        // Stops here when the count is wrong, because the next line reads the first entry, which
        // might not exist. The message has its own check for an empty log for the same reason.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(log.Lines()[0].text, c.line);
        EXPECT_EQ(assets.lastError(), c.line);
        // Keys and references taken from a document can contain line breaks; these have to appear
        // escaped, or one error would spread over several log lines.
        EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
        // Checking a document tries its components out, but none of that may leave an object in
        // the scene.
        EXPECT_EQ(scene.ObjectCount(), 0u);
    }
}

TEST_F(LoaderTest, TemplateCyclesThroughOthersAndBrokenNestedTemplatesGiveOneLine) {
    // Templates named by other templates are looked up as files, so these live in a temporary asset folder.
    const std::string dir = testing::TempDir() + "loader_cycle_assets_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir + "/templates");
    // Removes the folder when a failed assertion returns early. The error_code form of remove_all
    // is used because an exception leaving a destructor would end the program.
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{dir};
    // Each file is closed when the statement ends, so the library below reads complete files.
    auto write = [&](const std::string& rel, const std::string& text) {
        std::ofstream(dir + "/" + rel) << text;
    };
    // ping and pong name each other, so loading either one comes back to itself through the other.
    // The next two files form the second case: user is correct in itself but names a template with
    // a wrong value.
    write("templates/ping.json",
          R"({"objects": [{"name": "P", "components": [{"type": "LoaderUnit", "bullet": "pong"}]}]})");
    write("templates/pong.json",
          R"({"objects": [{"name": "Q", "components": [{"type": "LoaderUnit", "bullet": "ping"}]}]})");
    write("templates/broken.json",
          R"({"objects": [{"name": "B", "components": [{"type": "LoaderUnit", "health": "ten"}]}]})");
    write("templates/user.json",
          R"({"objects": [{"name": "U", "components": [{"type": "LoaderUnit", "bullet": "broken"}]}]})");

    // A separate library with this folder as its root. The component types are still known to it,
    // since they were registered in the shared registry and not in a library.
    AssetLibrary lib(dir);
    {
        LogCapture log;
        // Loading ping needs pong, and pong names ping, which is still being loaded. The cycle is
        // therefore found inside pong, pong fails, and ping fails because of it.
        EXPECT_EQ(lib.Template("ping"), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        // The outer line names the place in ping and carries pong's whole line in parentheses.
        // Only this combined line is logged, so the inner cause is kept without a second error.
        EXPECT_EQ(log.Lines()[0].text,
                  R"(templates/ping.json: /objects/0/components/0/bullet: expected a template that loads, found "pong" )"
                  R"((templates/pong.json: /objects/0/components/0/bullet: expected a template that does not include itself, found "ping"))");
    }
    {
        LogCapture log;
        // The same wrapping for an ordinary mistake: the fault lies in broken.json, but the line
        // begins with user.json, the document that was asked for.
        EXPECT_EQ(lib.Template("user"), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines()[0].text,
                  R"(templates/user.json: /objects/0/components/0/bullet: expected a template that loads, found "broken" )"
                  R"((templates/broken.json: /objects/0/components/0/health: expected integer, found "ten"))");
    }
    {
        // Loaded on its own, the broken template reports its own line.
        LogCapture log;
        // It has already failed once as part of user; asking for it directly has to report again
        // and not return null silently.
        EXPECT_EQ(lib.Template("broken"), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines()[0].text, R"(templates/broken.json: /objects/0/components/0/health: expected integer, found "ten")");
    }
    // On the normal way out the folder is removed here. The Cleanup object then finds nothing to
    // remove, which is not an error.
    std::filesystem::remove_all(dir);
}

// Both attempts use the same path, so this shows that a failure is not remembered against the path
// and that the good text is really read.
TEST_F(LoaderTest, AFailedDocumentCanBeReplacedByAGoodOne) {
    {
        // The inner block ends this capture before the good document is added.
        LogCapture log;
        EXPECT_EQ(assets.AddDocument("scenes/fix.json", SceneWithUnit(R"("health": "ten")")), nullptr);
    }
    const TemplateDoc* doc = assets.AddDocument("scenes/fix.json", SceneWithUnit(R"("health": 10)"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(assets.BuildScene(*doc, scene));
    EXPECT_EQ(scene.Find("Unit")->GetComponent<LoaderUnit>()->health, 10);
}

// Every prefix of a good document, and every value of it replaced by values of other types: each either
// loads and then builds, or fails with exactly one line. Nothing crashes and nothing is left in the scene.
TEST_F(LoaderTest, MangledDocumentsNeverCrashAndAlwaysExplainThemselves) {
    const std::string good = kGoodScene;
    // Gives the two outcomes that are allowed for a text. An assertion that fails in here leaves
    // only the lambda, so the loops below go on to the next text.
    auto check = [&](const std::string& text) {
        LogCapture log;
        const TemplateDoc* doc = assets.AddDocument("scenes/mangled.json", text);
        if (!doc) {
            ASSERT_EQ(log.Count(LogLevel::Error), 1u) << text;
            // Whatever is wrong with the text, the line has to begin with the document's path.
            ASSERT_EQ(log.Lines()[0].text.rfind("scenes/mangled.json: ", 0), 0u) << log.Lines()[0].text;
            return;
        }
        // A checked document must build: the check is where bad data is caught, not the spawn.
        ASSERT_TRUE(assets.BuildScene(*doc, scene)) << text << "\n" << assets.lastError();
        ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Lines()[0].text;
        // Leaves the scene empty for the next text, so objects of earlier builds do not pile up
        // over the many rounds.
        scene.ClearAll();
    };
    // Cuts the text after 0, 7, 14 and so on bytes and stops before its full length, so each piece
    // breaks off somewhere inside the document.
    for (size_t n = 0; n < good.size(); n += 7) check(good.substr(0, n));

    // The JSON library does the parsing here, so the variants do not depend on the parser being
    // tested.
    const nlohmann::json original = nlohmann::json::parse(good);
    std::vector<nlohmann::json::json_pointer> pointers;
    // A std::function because the lambda has to call itself by name. It collects a pointer to each
    // value, the containers as well as what they hold.
    std::function<void(const nlohmann::json&, const nlohmann::json::json_pointer&)> walk =
        [&](const nlohmann::json& j, const nlohmann::json::json_pointer& at) {
            // A value is recorded before its children. The first pointer is the empty one for the
            // root, so the whole document gets replaced too.
            pointers.push_back(at);
            if (j.is_object())
                for (auto& [k, v] : j.items()) walk(v, at / k);
            else if (j.is_array())
                for (size_t i = 0; i < j.size(); ++i) walk(j[i], at / i);
        };
    walk(original, nlohmann::json::json_pointer());
    // Some of these fit where they land and some do not: -1 is a valid health but no layer, and
    // "@unit" is a valid target but no number. Both outcomes of check are thus reached. 4294967296
    // is 2^32, one more than 32 bits can hold.
    const nlohmann::json replacements[] = {nullptr, "x", "@Unit", "@unit", 1.5, -1, 4294967296LL, true,
                                           nlohmann::json::array(), nlohmann::json::object(),
                                           nlohmann::json::array({1, 2, 3})};
    for (const auto& p : pointers) {
        for (const auto& r : replacements) {
            // A fresh copy each time, so exactly one value differs from the good scene.
            nlohmann::json copy = original;
            copy[p] = r;
            // The library keeps object keys sorted, so in the dumped text "type" comes after keys
            // such as "alive" and "health". The loader therefore has to find a component's type
            // wherever it stands among the keys.
            check(copy.dump());
        }
    }
}

}  // namespace
}  // namespace platform

// Scene switching: the build list, loads by index and name at the end of the frame, objects that survive
// loads, reloads from the document, background loads with progress, and broken scene documents.
#include "platform/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Statics of the game survive scene loads: these counters keep counting across them.
class SmCounter : public Component {
public:
    // Shared by all tests in the process, so the fixture sets them back to 0 before each one.
    static inline int awakes = 0;
    static inline int destroys = 0;
    int32_t value = 0;
    // Tells Awake from Start: Awake has run by the time a load is over, Start only in a later
    // frame.
    bool started = false;
    void Awake() override { ++awakes; }
    void Start() override { started = true; }
    void OnDestroy() override { ++destroys; }
    // Ties the document key "value" to the member. Its integer type is what makes the string in
    // broken.json an error.
    static void Describe(FieldList<SmCounter>& f) { f.Add("value", &SmCounter::value); }
};

// Looks up a later object of its scene in Awake.
class SmFinder : public Component {
public:
    bool foundLevel = false;
    // GameRoot comes before Level in game.json, so this is true only if every object of the
    // document exists before the first Awake runs.
    void Awake() override { foundLevel = engine().scene().Find("Level") != nullptr; }
};

// Asks for a scene switch from inside Update; the rest of the frame still runs on the old scene.
class SmSwitcher : public Component {
public:
    std::string target;
    void Update() override {
        // The exchange empties target as it hands the name over, so a further Update would not ask
        // for the load again.
        if (!target.empty()) engine().scenes().LoadScene(std::exchange(target, {}));
    }
};

struct SmUpdateCount : Component {
    static inline int updates = 0;
    void Update() override { ++updates; }
};

// The initialiser runs before the tests start, so documents can name these two types. The switcher
// and the update counter are added from code only and need no registration.
const bool kRegistered = [] {
    TypeRegistry::Get().Register<SmCounter>("SmCounter");
    TypeRegistry::Get().Register<SmFinder>("SmFinder");
    return true;
}();

// Writes a small set of scene files to a temporary folder once per process, then gives each test
// its own engine reading from it, with a build list already set.
class SceneManagerTest : public testing::Test {
protected:
    // One folder per process: CTest runs the cases of this suite in parallel processes.
    struct AssetFolder {
        std::string path = testing::TempDir() + "scene_manager_assets_" + std::to_string(::getpid());
        ~AssetFolder() {
            std::error_code ec;
            // The overload with an error code does not throw, which matters in a destructor that
            // runs at process exit. A failed removal is ignored.
            std::filesystem::remove_all(path, ec);
        }
    };
    static std::string AssetDir() {
        // Both are function statics, so the files are written on the first call and reused by
        // later tests. The folder object is removed at exit, together with the files.
        static const AssetFolder folder;
        static const std::string dir = [] {
            const std::string d = folder.path;
            std::filesystem::create_directories(d + "/scenes");
            // The stream is a temporary, so the file is flushed and closed at the end of the
            // statement, before anything reads it.
            auto write = [&](const char* rel, const char* text) { std::ofstream(d + "/" + rel) << text; };
            write("scenes/menu.json", R"({"objects": [{"name": "MenuRoot", "components": [{"type": "SmCounter", "value": 1}]}]})");
            // Two root objects and one child, so three objects in all. The order matters: the
            // finder on GameRoot looks for Level, which is listed after it.
            write("scenes/game.json", R"({"objects": [
                {"name": "GameRoot", "components": [{"type": "SmCounter", "value": 2}, {"type": "SmFinder"}],
                 "children": [{"name": "Hud"}]},
                {"name": "Level"}]})");
            // Well-formed JSON with a wrong value type, so the failure comes from reading the
            // component's field and not from parsing.
            write("scenes/broken.json",
                  R"({"objects": [{"name": "Bad", "components": [{"type": "SmCounter", "value": "ten"}]}]})");
            return d;
        }();
        return dir;
    }
    static EngineConfig Config() {
        EngineConfig c;
        c.assetDir = AssetDir();
        return c;
    }

    // The engine needs the asset folder when it is constructed, so the files are written while the
    // member initialiser runs.
    SceneManagerTest() : engine(Config()) {
        SmCounter::awakes = 0;
        SmCounter::destroys = 0;
        // Positions are the build indices used below: Menu 0, Game 1, Broken 2, Missing 3. The
        // file for Missing is not written, so loading it fails on reading.
        scenes.SetBuildList({{"Menu", "scenes/menu.json"},
                             {"Game", "scenes/game.json"},
                             {"Broken", "scenes/broken.json"},
                             {"Missing", "scenes/missing.json"}});
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    // Must stay declared before the two references, which are bound from it in declaration order.
    Engine engine;
    Scene& scene = engine.scene();
    SceneManager& scenes = engine.scenes();
};

TEST_F(SceneManagerTest, BuildListByIndexAndName) {
    EXPECT_EQ(scenes.buildList().size(), 4u);
    EXPECT_EQ(scenes.IndexOf("Game"), 1);
    // Names are matched with their case, and -1 stands for not found, as it does for no active
    // scene.
    EXPECT_EQ(scenes.IndexOf("game"), -1);
    EXPECT_EQ(scenes.activeIndex(), -1);
    EXPECT_EQ(scenes.activeName(), "");

    // Loads at once, with no frame in between, unlike LoadScene.
    ASSERT_TRUE(scenes.LoadNow(0));
    EXPECT_EQ(scenes.activeIndex(), 0);
    EXPECT_EQ(scenes.activeName(), "Menu");
    EXPECT_NE(scene.Find("MenuRoot"), nullptr);
    EXPECT_EQ(scenes.loadCount(), 1);
}

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(scenes.LoadNow(0));
    Frame();

    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* root;
        int index;
    };
    // The order counts, since each case starts from the scene the one before it left: Menu to
    // Game, then Game back to Menu.
    const Case cases[] = {
        {"by name", [&] { scenes.LoadScene("Game"); }, "GameRoot", 1},
        {"by index", [&] { scenes.LoadScene(0); }, "MenuRoot", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A handle turns false once its object is destroyed, so it can be tested after the switch,
        // where a plain pointer would dangle.
        Handle<GameObject> before = scene.RootObjects().front();
        c.ask();
        EXPECT_TRUE(scenes.loadPending());
        EXPECT_TRUE(before);  // nothing happens until the end of the frame
        // The scene still active is the other one of the pair: when Game (1) is asked for, 1 - 1 =
        // 0 is Menu.
        EXPECT_EQ(scenes.activeIndex(), 1 - c.index);
        Frame();
        EXPECT_FALSE(scenes.loadPending());
        EXPECT_FALSE(before);
        EXPECT_EQ(scenes.activeIndex(), c.index);
        ASSERT_NE(scene.Find(c.root), nullptr);
        EXPECT_EQ(scene.RootObjects().size(), c.index == 1 ? 2u : 1u);
    }
    // One counter went with the menu and one with the game scene. The load count includes the
    // LoadNow at the top: 1 + 2 = 3.
    EXPECT_EQ(SmCounter::destroys, 2);
    EXPECT_EQ(scenes.loadCount(), 3);
}

TEST_F(SceneManagerTest, LoadAskedInsideUpdateLetsTheFrameFinishOnTheOldScene) {
    ASSERT_TRUE(scenes.LoadNow(0));
    GameObject* menu = scene.Find("MenuRoot");
    menu->AddComponent<SmSwitcher>()->target = "Game";
    menu->AddComponent<SmUpdateCount>();  // updates after the switcher, in the same frame
    SmUpdateCount::updates = 0;
    Handle<GameObject> h = menu;
    Frame();
    // The counter's Update came after the request and still ran, once. The switch followed at the
    // end of the same frame.
    EXPECT_EQ(SmUpdateCount::updates, 1);
    EXPECT_FALSE(h);
    EXPECT_EQ(scenes.activeName(), "Game");
}

TEST_F(SceneManagerTest, ObjectsFlaggedToSurviveLoadsSurviveAndTheRestIsDestroyed) {
    ASSERT_TRUE(scenes.LoadNow(0));
    GameObject* sdk = scene.CreateObject("Sdk");
    sdk->dontDestroyOnLoad = true;
    // The child carries no flag of its own; it survives because its root does.
    GameObject* sdkChild = scene.CreateObject("SdkChild", &sdk->transform());
    auto* kept = sdkChild->AddComponent<SmCounter>();
    kept->value = 77;
    Handle<GameObject> loose = scene.CreateObject("Loose");
    Frame();
    ASSERT_TRUE(kept->started);
    const int destroysBefore = SmCounter::destroys;

    scenes.LoadScene("Game");
    Frame();
    // Compared by address: these are the same objects as before the load, not copies made in the
    // new scene.
    EXPECT_EQ(scene.Find("Sdk"), sdk);
    EXPECT_EQ(scene.Find("SdkChild"), sdkChild);
    EXPECT_EQ(kept->value, 77);
    EXPECT_FALSE(loose);
    EXPECT_EQ(scene.Find("MenuRoot"), nullptr);
    EXPECT_EQ(SmCounter::destroys, destroysBefore + 1);  // the menu's counter only
    EXPECT_NE(scene.Find("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, ReloadRecreatesEverythingFromTheDocument) {
    ASSERT_TRUE(scenes.LoadNow(1));
    Frame();
    GameObject* root = scene.Find("GameRoot");
    Handle<GameObject> oldRoot = root;
    Handle<GameObject> oldHud = scene.Find("Hud");
    auto* counter = root->GetComponent<SmCounter>();
    // Changes of several kinds, to a field, a transform, a name and an active flag, so that
    // anything carried over from the old objects would show up below.
    counter->value = 42;
    root->transform().SetPosition({5, 5, 5});
    root->name = "Moved";
    scene.Find("Level")->SetActive(false);
    EXPECT_EQ(SmCounter::awakes, 1);

    // Loading the scene that is already active is a full load, not a no-op.
    scenes.LoadScene(scenes.activeIndex());
    Frame();
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldHud);
    GameObject* fresh = scene.Find("GameRoot");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetComponent<SmCounter>()->value, 2);
    EXPECT_EQ(fresh->transform().position(), glm::vec3(0));
    EXPECT_NE(scene.Find("Level"), nullptr);
    EXPECT_NE(scene.Find("Hud"), nullptr);
    EXPECT_TRUE(fresh->GetComponent<SmFinder>()->foundLevel);
    // GameRoot, Hud and Level. Six would mean that the old objects were still there.
    EXPECT_EQ(scene.ObjectCount(), 3u);
    // Statics were not reset by the load.
    EXPECT_EQ(SmCounter::awakes, 2);
    EXPECT_EQ(SmCounter::destroys, 1);
    // The new scene's components start on the frame after the switch.
    EXPECT_FALSE(fresh->GetComponent<SmCounter>()->started);
    Frame();
    EXPECT_TRUE(fresh->GetComponent<SmCounter>()->started);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndSwitchesWhenAllowed) {
    ASSERT_TRUE(scenes.LoadNow(0));
    // The first pass goes from Menu to Game with activation allowed, the second goes back with
    // activation held, so target and old root are worked out from the active scene.
    for (bool holdFirst : {false, true}) {
        SCOPED_TRACE(holdFirst ? "activation held" : "activation allowed");
        const char* target = scenes.activeIndex() == 0 ? "Game" : "Menu";
        const char* oldRoot = scenes.activeIndex() == 0 ? "MenuRoot" : "GameRoot";
        auto op = scenes.LoadSceneAsync(target);
        // Set before the first frame, since the switch may happen as soon as loading is done and
        // activation is allowed.
        op->allowSceneActivation = !holdFirst;
        EXPECT_FLOAT_EQ(op->progress, 0.0f);
        EXPECT_FALSE(op->isDone);
        Frame();
        // 0.9 means the load is ready and waits for the switch. Even when activation is allowed
        // the old scene stays for this frame, and the switch comes in the next one.
        EXPECT_FLOAT_EQ(op->progress, 0.9f);
        EXPECT_FALSE(op->isDone);
        EXPECT_NE(scene.Find(oldRoot), nullptr);
        if (holdFirst) {
            // However many frames pass, a held load stays at 0.9 and leaves the old scene in
            // place.
            for (int i = 0; i < 5; ++i) Frame();
            EXPECT_FLOAT_EQ(op->progress, 0.9f);
            EXPECT_FALSE(op->isDone);
            EXPECT_NE(scene.Find(oldRoot), nullptr);
            op->allowSceneActivation = true;
        }
        Frame();
        EXPECT_FLOAT_EQ(op->progress, 1.0f);
        EXPECT_TRUE(op->isDone);
        EXPECT_EQ(scene.Find(oldRoot), nullptr);
        EXPECT_EQ(scenes.activeName(), target);
    }
}

TEST_F(SceneManagerTest, BrokenSceneLeavesTheFatalErrorAndTheCurrentScene) {
    ASSERT_TRUE(scenes.LoadNow(0));
    Frame();
    Handle<GameObject> menu = scene.Find("MenuRoot");
    // The line names the document, then the path to the bad value inside it, counting from 0:
    // first object, first component, field "value".
    const std::string brokenLine =
        R"(scenes/broken.json: /objects/0/components/0/value: expected integer, found "ten")";
    const std::string missingLine = "scenes/missing.json: file not found in the assets";

    struct Case {
        const char* what;
        std::function<void()> ask;
        std::string line;
    };
    const Case cases[] = {
        {"single", [&] { scenes.LoadScene("Broken"); }, brokenLine},
        {"async", [&] { scenes.LoadSceneAsync(2); }, brokenLine},
        {"missing file", [&] { scenes.LoadScene(3); }, missingLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        c.ask();
        // Two frames, because a background load needs one to load and one to switch. They also
        // show that the error is logged once and not again on the next frame.
        Frame();
        Frame();
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.line);
        EXPECT_EQ(scenes.fatalError(), c.line);
        EXPECT_TRUE(menu);
        EXPECT_EQ(scenes.activeIndex(), 0);
        // Only MenuRoot: the failed document left no half-built objects behind.
        EXPECT_EQ(scene.ObjectCount(), 1u);
        EXPECT_FALSE(scenes.loadPending());
    }

    LogCapture log;
    // The immediate load reports failure through its return value as well, with no frame run.
    EXPECT_FALSE(scenes.LoadNow(2));
    EXPECT_EQ(scenes.fatalError(), brokenLine);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(menu);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithOneLine) {
    ASSERT_TRUE(scenes.LoadNow(0));
    struct Case {
        const char* what;
        std::function<void()> ask;
        const char* line;
    };
    const Case cases[] = {
        {"index", [&] { scenes.LoadScene(9); }, "scene load: no scene at build index 9"},
        {"negative", [&] { scenes.LoadScene(-1); }, "scene load: no scene at build index -1"},
        {"name", [&] { scenes.LoadScene("Nope"); }, "scene load: no scene named \"Nope\" in the build list"},
        {"async name",
         [&] {
             auto op = scenes.LoadSceneAsync("Nope");
             // A refused background load still returns an operation, already done, so a caller
             // waiting on isDone does not wait for ever.
             EXPECT_TRUE(op->isDone);
         },
         "scene load: no scene named \"Nope\" in the build list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the count below covers that case's lines only.
        LogCapture log;
        c.ask();
        // Refused during the call itself, so no request is left for the end of the frame.
        EXPECT_FALSE(scenes.loadPending());
        Frame();
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.line);
        EXPECT_EQ(scenes.activeIndex(), 0);
        EXPECT_NE(scene.Find("MenuRoot"), nullptr);
    }
}

}  // namespace
}  // namespace platform

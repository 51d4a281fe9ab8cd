// The shipped loading scene, the first of the build list: its bar while the game scene loads behind it,
// the arrival at the menu with no input, the login gate it holds, and the level reloads that never come
// back through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UIManager.h"
#include "meta/LoadingBar.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sdk/VesskSDKCallback.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Reads the bar after every frame's updates, before the frame's scene switch can replace it.
struct BarProbe : platform::Component {
    // One reading per frame: the slider, the fill image and the label separately, as each could
    // lag behind the others, and the scene that was active at the time.
    struct Seen {
        float slider;
        float fill;
        std::string label;
        std::string scene;
    };
    // The list belongs to the test, not to the probe. It must be set before the first frame, as
    // LateUpdate uses it unchecked, and must outlive the probe, which goes with its scene.
    std::vector<Seen>* seen = nullptr;
    void LateUpdate() override {
        platform::Scene& s = engine().scene();
        seen->push_back({s.Find("LoadingSlider")->GetComponent<platform::Slider>()->value(),
                         s.Find("LoadingFill")->GetComponent<platform::Image>()->fillAmount,
                         s.Find("LoadingPercent")->GetComponent<platform::Text>()->text,
                         engine().scenes().activeName()});
    }
};

class LoadingSceneTest : public testing::GameFixture {
protected:
    void LoadLoading() {
        // Index 0 is used below, so this first confirms that the shipped build list really begins
        // with the loading scene.
        ASSERT_EQ(engine->scenes().buildList().front().name, "Loading") << "the game starts in the loading scene";
        ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError();
    }
};

TEST_F(LoadingSceneTest, TheBarIsFullAtNinetyPercentLoadedAndTheGameArrivesAtTheMenuByItself) {
    LoadLoading();
    const LoadingBar* bar = engine->scene().FindObjectOfType<LoadingBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->level, engine->scenes().IndexOf("Game")) << "the bar loads the game scene";
    std::vector<BarProbe::Seen> seen;
    // The probe joins the loading scene before any frame has run, so its first reading is of the
    // bar's first frame.
    engine->scene().CreateObject("Probe")->AddComponent<BarProbe>()->seen = &seen;

    Frames(1);  // the load starts; the engine prepares the scene at the end of the frame (progress 0.9)
    Frames(1);  // the bar shows 0.9 as done, then the engine switches scenes
    // Exactly two readings also show that the probe went with the loading scene at the end of the
    // second frame.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].slider, 0.0f);
    EXPECT_EQ(seen[0].label, "0%");
    EXPECT_EQ(seen[1].scene, "Loading") << "still the loading scene when the bar is read";
    // Progress 0.9 is treated as complete: 0.9 / 0.9 = 1, so the player sees a full bar before the
    // switch.
    EXPECT_EQ(seen[1].slider, 1.0f);
    EXPECT_EQ(seen[1].fill, 1.0f) << "the fill shows the full bar";
    EXPECT_EQ(seen[1].label, "100%");

    EXPECT_EQ(engine->scenes().activeName(), "Game");
    EXPECT_EQ(Find("LoadingBar"), nullptr) << "the loading scene is gone";
    // One frame in the new scene lets its components start before the menu is examined.
    Frames(1);
    ASSERT_NE(UIManager::instance.Get(), nullptr);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    Press("StartButton");
    EXPECT_EQ(UIManager::gameState, GameState::GAME) << "the menu that arrived takes the start";
}

TEST(LoadingBarTextTest, PercentIsTheFloatsGeneralFormToSevenDigitsNotRoundedToWholePercent) {
    struct Case {
        float p;
        const char* text;
    };
    // Seven significant digits are kept and trailing zeros dropped: 0.0125 gives "1.25%", and
    // 0.987654321 is cut to "98.76543%".
    const Case cases[] = {
        {0.0f, "0%"},          {1.0f, "100%"},          {0.9f / 0.9f, "100%"}, {0.45f / 0.9f, "50%"},
        {0.0125f, "1.25%"},    {0.123456f, "12.3456%"}, {0.987654321f, "98.76543%"},
        {1.0f / 3.0f, "33.33334%"},  // the float product's own digits (33.3333359...), seven of them
    };
    for (const Case& c : cases) EXPECT_EQ(LoadingBar::PercentText(c.p), c.text) << c.p;
}

TEST_F(LoadingSceneTest, TheLoginGateAsksOnceHalfASecondInThoughItsSceneIsGoneByThen) {
    LoadLoading();
    // By now the game scene has replaced the loading scene, yet the gate's wait is still running,
    // so it must have survived the switch.
    Seconds(0.45f);
    ASSERT_EQ(engine->scenes().activeName(), "Game");
    EXPECT_EQ(sdkHost->Count(SendAndroid::Login), 0);
    // This brings the total to 0.55 s, just past the half second.
    Seconds(0.1f);
    EXPECT_EQ(sdkHost->Count(SendAndroid::Login), 1);
    platform::GameObject* gate = Find("FirstIn");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->dontDestroyOnLoad) << "kept after asking, as the login gate does";
    // The gate outlives the reload, so a wait that began again with each scene would show up as a
    // second request within the next second.
    UIManager::instance->RetryButtonCallback();
    Seconds(1.0f);
    EXPECT_EQ(sdkHost->Count(SendAndroid::Login), 1) << "a level reload is not a new start";
    EXPECT_NE(Find("FirstIn"), nullptr);
}

TEST_F(LoadingSceneTest, AlreadyLoggedInTheGateAsksNothingAndGoesWithTheNextLoad) {
    // The login state is set before the scene loads, so the gate finds it when its wait ends.
    VesskSDKCallback::InitCallback()->IsLogin = true;
    LoadLoading();
    Seconds(0.6f);
    EXPECT_EQ(sdkHost->Count(SendAndroid::Login), 0);
    platform::GameObject* gate = Find("FirstIn");
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->dontDestroyOnLoad) << "left to the scene it is in";
    UIManager::instance->RetryButtonCallback();
    // One frame is enough for the reload to replace the scene, and the unprotected gate goes with
    // it.
    Frames(1);
    EXPECT_EQ(Find("FirstIn"), nullptr);
}

TEST_F(LoadingSceneTest, ALevelReloadsTheGameSceneItselfNeverTheLoadingScene) {
    struct Case {
        const char* name;
        // A pointer to the member function lets both buttons share the same checks.
        void (UIManager::*press)();
    };
    const Case cases[] = {{"next level", &UIManager::NextLevelButtonCallback},
                          {"retry", &UIManager::RetryButtonCallback}};
    LoadLoading();
    Frames(3);
    ASSERT_EQ(engine->scenes().activeName(), "Game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is taken afresh for each case, because the loading scene and the earlier case
        // have already added to it.
        const int loads = engine->scenes().loadCount();
        (UIManager::instance.Get()->*c.press)();
        Frames(1);
        EXPECT_EQ(engine->scenes().loadCount(), loads + 1);
        EXPECT_EQ(engine->scenes().activeName(), "Game");
        EXPECT_EQ(Find("LoadingBar"), nullptr);
        // Two extra frames would expose a second load queued behind the first, such as a detour
        // through another scene.
        Frames(2);
        EXPECT_EQ(engine->scenes().loadCount(), loads + 1) << "nothing loads after it";
        EXPECT_EQ(UIManager::gameState, GameState::MENU);
    }
}

}  // namespace
}  // namespace game

// The character shop and the game scene's character models: browsing, buying, choosing the character in
// use, the buttons between the two scenes, and the random scenery variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/CharacterShop.h"
#include "meta/CharterSelector.h"
#include "meta/ItemSelector.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// Builds a shop scene and a game scene from JSON strings, registers the game as scene 0 and the
// shop as scene 1, and plays through them with button presses. The scenes share their state
// through the store: coins under COINS, the choice under ITEMSELECTED and an unlock flag under the
// character's name. Tests therefore seed those keys before a scene is created and read them back
// after the presses. Sounds are counted on the null audio device, and errors in a captured log.
constexpr const char* kAudio = R"({"name": "Audio", "components": [{"type": "Audio_Manager", "sounds": [
    {"name": "Key", "audioType": "Sound", "Clip": "key"},
    {"name": "Bonus", "audioType": "Sound", "Clip": "bonus"}]}]})";

// The returned object is still open: the text ends with the components array, so the caller adds
// either a closing brace or a "children" member and then the brace. The extra text goes in behind
// the Button component and has to bring its own leading comma. The target becomes an "@" reference
// and may name the button's own object, as BackButton does.
std::string Button(const std::string& name, int x, int y, const std::string& target, const std::string& type,
                   const std::string& method, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(, 0]}, "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@)" + target + R"(", "component": ")" + type +
           R"(", "method": ")" + method + R"("}]})" + extra + "]";
}

// Three characters: a free one and two for sale. The models are plain objects beside the canvas.
std::string ShopSceneJson() {
    // The first literal is wrapped in std::string because kAudio is a plain const char*, and two C
    // strings cannot be joined with +. The character names in this text double as the store keys
    // of the unlock flags, and the prices 0, 500 and 1200 are what the wallet values in the tests
    // are chosen for.
    return std::string(R"({"objects": [
  )") + kAudio + R"(,
  {"name": "Shop", "components": [{"type": "CharacterShop", "shopCoinsText": "@ShopCoins", "buyBotton": "@BuyButton",
    "selectedBotton": "@SelectButton", "selectionTick": "@Tick", "charTypes": ["@Model0", "@Model1", "@Model2"],
    "characters": [{"name": "Knight", "index": 0, "price": 0}, {"name": "Ninja", "index": 1, "price": 500},
                   {"name": "Robot", "index": 2, "price": 1200}]}]},
  {"name": "Model0"}, {"name": "Model1"}, {"name": "Model2"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ShopCoins", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Tick", "components": [{"type": "RectTransform"}]},
    )" + Button("NextButton", 300, 0, "Shop", "CharacterShop", "NextCharter") + "},\n" +
           Button("PrevButton", -300, 0, "Shop", "CharacterShop", "PrevCharter") + "},\n" +
           Button("BuyButton", 0, -200, "Shop", "CharacterShop", "UnlockedCharcter") +
           R"(, "children": [{"name": "BuyLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    )" + Button("SelectButton", 0, -350, "Shop", "CharacterShop", "ItemSlectection") +
           R"(, "children": [{"name": "SelectLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    )" + Button("BackButton", -300, 300, "BackButton", "ShopBtn", "CloseShop", R"(, {"type": "ShopBtn"})") + R"(}
  ]}
]})";
}

// The game side: two squads that each show the chosen character, and the button into the shop.
std::string GameSceneJson() {
    // For "A" this gives SquadA with the children A0, A1 and A2, listed in that order, so entry i
    // of charctersTypes is the model of character i. The prefix keeps the references of the two
    // squads apart.
    auto squad = [](const std::string& n) {
        return R"({"name": "Squad)" + n + R"(", "components": [{"type": "CharterSelector", "charctersTypes": ["@)" +
               n + R"(0", "@)" + n + R"(1", "@)" + n + R"(2"]}], "children": [{"name": ")" + n + R"(0"}, {"name": ")" +
               n + R"(1"}, {"name": ")" + n + R"(2"}]})";
    };
    return std::string(R"({"objects": [
  {"name": "Hub", "components": [{"type": "UIManager"}]},
  )") + kAudio + ",\n" + squad("A") + ",\n" + squad("B") + R"(,
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    )" + Button("ShopButton", 0, 0, "ShopButton", "ShopBtn", "OpenShop", R"(, {"type": "ShopBtn"})") + R"(}
  ]}
]})";
}

// The fixture holds no scene objects. Its helpers look up the shop, the buttons and the squads
// again on each call, so they keep working after a scene change, while a reference they returned
// belongs to the scene that was active at the time.
class ShopTest : public testing::GameFixture {
protected:
    // These are positions in the build list set by SetUp and have to follow its order.
    static constexpr int kGame = 0;
    static constexpr int kShop = 1;

    void SetUp() override {
        GameFixture::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so a document that is not
        // accepted shows up here with the library's own error text and not as a failed lookup
        // later.
        ASSERT_NE(engine->assets().AddDocument("scenes/shop_game.json", GameSceneJson()), nullptr)
            << engine->assets().lastError();
        ASSERT_NE(engine->assets().AddDocument("scenes/shop.json", ShopSceneJson()), nullptr)
            << engine->assets().lastError();
        // The names given here are what activeName() is compared with after a button has switched
        // scenes.
        engine->scenes().SetBuildList({{"Game", "scenes/shop_game.json"}, {"Shop", "scenes/shop.json"}});
        for (const char* clip : {"key", "bonus"})
            engine->audio().RegisterClip(clip, platform::AudioClip::Silent(clip, 0.2f));
    }
    // Stops before the first frame, which gives a test room to change prices or lists on the
    // created components. The assertion returns from this helper only, so after a failed load the
    // calling test still runs on.
    void Build(int scene) { ASSERT_TRUE(engine->scenes().LoadNow(scene)) << engine->scenes().fatalError(); }
    void Load(int scene) {
        Build(scene);
        Frames(1);
    }

    // Needs the shop to be the active scene, because the lookup result is dereferenced directly.
    // The same holds for the helpers below that go through shop().
    CharacterShop& shop() { return *engine->scene().FindObjectOfType<CharacterShop>(); }
    platform::Button& buy() { return *shop().buyBotton.Get(); }
    platform::Button& select() { return *shop().selectedBotton.Get(); }
    // The label is a Text on a child object, BuyLabel or SelectLabel, and not on the button
    // itself.
    std::string Text(platform::Button& b) {
        return b.gameObject()->GetComponentInChildren<platform::Text>(true)->text;
    }
    bool TickShown() { return shop().selectionTick->activeSelf(); }
    // Which of the shop's models are shown, as a string of 0 and 1.
    std::string Models() {
        // One digit per model in list order, so "010" means that only model 1 is active.
        std::string s;
        for (const auto& m : shop().charTypes) s += m->activeSelf() ? '1' : '0';
        return s;
    }
    // Reads the models from the component's list and not from the squad's children, so the digits
    // follow the order of the characters.
    std::string Squad(const std::string& n) {
        std::string s;
        for (const auto& m : Find("Squad" + n)->GetComponent<CharterSelector>()->charctersTypes)
            s += m->activeSelf() ? '1' : '0';
        return s;
    }
    // The tests treat the result as a running total that goes on across scene changes, and compare
    // it with the number of plays so far. The cast to a reference throws std::bad_cast if the
    // engine runs on another audio device.
    int Plays(const std::string& clip) {
        auto& device = dynamic_cast<platform::NullAudioDevice&>(engine->audio().device());
        int n = 0;
        for (const auto& p : device.Played()) n += p.clip == clip;
        return n;
    }
    // Counts lines, not hits: the condition adds 0 or 1 per line, and lines of other levels are
    // left out even when they contain the text.
    static int ErrorsWith(const LogCapture& log, const std::string& s) {
        int n = 0;
        for (const auto& l : log.Lines()) n += l.level == LogLevel::Error && l.text.find(s) != std::string::npos;
        return n;
    }
};

TEST_F(ShopTest, FreshInstallShowsTheFreeCharacterUnlockedAndInUse) {
    Load(kShop);
    EXPECT_EQ(shop().currentCharIndex, 0);
    EXPECT_EQ(Models(), "100");
    EXPECT_FALSE(buy().gameObject()->activeSelf());
    EXPECT_TRUE(select().gameObject()->activeSelf());
    // This label marks the character in use. An unlocked character that is not in use carries the
    // shorter label 使用.
    EXPECT_EQ(Text(select()), "已使用");
    EXPECT_TRUE(TickShown());
    // The character in use cannot be chosen again, so its button stays visible but does not react.
    EXPECT_FALSE(select().interactable);
    EXPECT_EQ(Find("ShopCoins")->GetComponent<platform::Text>()->text, "0");
}

TEST_F(ShopTest, BuyButtonNeedsAWalletStrictlyAboveThePrice) {
    struct Case {
        int32_t wallet;
        bool interactable;
    };
    // The limit lies between 500 and 501 for a price of 500: an exact wallet is refused, and 501
    // buys the character and leaves 1 coin.
    for (const Case& c : {Case{499, false}, Case{500, false}, Case{501, true}, Case{100000, true}}) {
        SCOPED_TRACE(c.wallet);
        // The cases share one store. Without this, the Ninja flag set by the purchase at 501 would
        // make the character start unlocked in the case after it.
        store().DeleteAll();
        store().SetInt("COINS", c.wallet);
        Load(kShop);
        Press("NextButton");
        ASSERT_EQ(shop().currentCharIndex, 1);
        EXPECT_TRUE(buy().gameObject()->activeSelf()) << "a locked character offers the buy button";
        EXPECT_FALSE(select().gameObject()->activeSelf());
        EXPECT_EQ(Text(buy()), "500");
        EXPECT_EQ(buy().interactable, c.interactable);
        EXPECT_FALSE(TickShown());
        // Pressed in the refused cases too: with 499 or 500 coins a press on the disabled button
        // must leave both flag and wallet as they were.
        Press("BuyButton");
        EXPECT_EQ(store().GetInt("Ninja"), c.interactable ? 1 : 0);
        EXPECT_EQ(store().GetInt("COINS"), c.interactable ? c.wallet - 500 : c.wallet);
    }
}

TEST_F(ShopTest, BrowsingWrapsBothWaysAndPlaysKey) {
    Load(kShop);
    struct Step {
        const char* button;
        int32_t index;
        const char* models;
    };
    // Each step goes on from the index the one before it left, starting at 0. The third step wraps
    // from 2 to 0 and the fourth from 0 to 2, so both ends are crossed.
    const Step steps[] = {{"NextButton", 1, "010"}, {"NextButton", 2, "001"}, {"NextButton", 0, "100"},
                          {"PrevButton", 2, "001"}, {"PrevButton", 1, "010"}, {"PrevButton", 0, "100"}};
    int plays = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.index));
        Press(s.button);
        EXPECT_EQ(shop().currentCharIndex, s.index);
        EXPECT_EQ(Models(), s.models);
        // The expected total grows by one per press, which catches a missing sound as well as a
        // doubled one.
        EXPECT_EQ(Plays("key"), ++plays);
    }
}

TEST_F(ShopTest, BuyingStoresFlagChoiceAndWalletAndEveryGameSquadShowsTheCharacter) {
    // 1300 is above the Robot's price of 1200, so the purchase goes through and leaves 100.
    store().SetInt("COINS", 1300);
    Load(kGame);
    EXPECT_EQ(Squad("A"), "100");
    EXPECT_EQ(Squad("B"), "100");
    Press("ShopButton");
    ASSERT_EQ(engine->scenes().activeName(), "Shop");
    // One frame runs after the switch, as in Load, before the shop is used.
    Frames(1);

    Press("PrevButton");  // Robot, 1200
    Press("BuyButton");
    EXPECT_EQ(store().GetInt("Robot"), 1);
    // Buying also chooses: the selection moves to 2 although the select button has not been
    // pressed.
    EXPECT_EQ(store().GetInt("ITEMSELECTED"), 2);
    EXPECT_EQ(store().GetInt("COINS"), 100);
    EXPECT_EQ(UIManager::COINS, 100) << "the in-memory total follows the store";
    EXPECT_EQ(Find("ShopCoins")->GetComponent<platform::Text>()->text, "100");
    EXPECT_EQ(Plays("bonus"), 1);
    EXPECT_EQ(GameEvents::Get("characters_bought"), 1);
    EXPECT_EQ(GameEvents::Get("coins_spent_characters"), 1200);
    EXPECT_TRUE(shop().characters[2].isUnlocked);
    EXPECT_FALSE(buy().gameObject()->activeSelf());
    EXPECT_TRUE(select().gameObject()->activeSelf());
    EXPECT_EQ(Text(select()), "已使用");
    EXPECT_TRUE(TickShown());

    Press("BackButton");
    ASSERT_EQ(engine->scenes().activeName(), "Game");
    Frames(1);
    // Both squads show entry 2 of their own lists, because they follow the same stored choice.
    EXPECT_EQ(Squad("A"), "001");
    EXPECT_EQ(Squad("B"), "001");
    EXPECT_EQ(UIManager::COINS, 100);

    // Back in the shop the bought character is still unlocked and in use; the free one can be chosen again.
    Press("ShopButton");
    Frames(1);
    EXPECT_EQ(shop().currentCharIndex, 2);
    EXPECT_EQ(Models(), "001");
    EXPECT_EQ(Text(select()), "已使用");
    // Next wraps from 2 to the free character 0. It is unlocked but no longer in use, hence the
    // other label, an enabled button and no tick.
    Press("NextButton");
    EXPECT_EQ(Text(select()), "使用");
    EXPECT_TRUE(select().interactable);
    EXPECT_FALSE(TickShown());
    Press("SelectButton");
    EXPECT_EQ(store().GetInt("ITEMSELECTED"), 0);
    // One play came from the purchase and one from this choice. Browsing and changing scenes added
    // none.
    EXPECT_EQ(Plays("bonus"), 2);
    EXPECT_EQ(Text(select()), "已使用");
}

TEST_F(ShopTest, SelectingALockedCharacterChangesNothing) {
    store().SetInt("COINS", 50);
    Load(kShop);
    Press("NextButton");
    shop().ItemSlectection();  // its button is hidden; a direct call must not choose it either
    Frames(1);
    // HasKey is asked because GetInt gives 0 for an absent key, which would look the same as a
    // stored choice of character 0.
    EXPECT_FALSE(store().HasKey("ITEMSELECTED"));
    EXPECT_EQ(Plays("bonus"), 0);
    EXPECT_EQ(store().GetInt("COINS"), 50);
}

TEST_F(ShopTest, UnlockedComesFromThePriceOrTheStoredFlag) {
    struct Case {
        int32_t price;
        bool hasFlag;
        int32_t flag;
        bool unlocked;
    };
    // A price of 0 unlocks whatever the flag says. With a price of 500 the flag decides, and any
    // value other than 0 counts as unlocked, as the case with -3 shows.
    const Case cases[] = {{0, false, 0, true}, {0, true, 0, true}, {0, true, 1, true}, {500, false, 0, false},
                          {500, true, 0, false}, {500, true, 1, true}, {500, true, -3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " flag " + std::to_string(c.flag));
        store().DeleteAll();
        if (c.hasFlag) store().SetInt("Ninja", c.flag);
        Build(kShop);
        // The price is changed after Build and before the first frame, so that the unlock state
        // checked below is worked out from the new price.
        shop().characters[1].price = c.price;
        Frames(1);
        EXPECT_EQ(shop().characters[1].isUnlocked, c.unlocked);
        Press("NextButton");
        EXPECT_EQ(select().gameObject()->activeSelf(), c.unlocked);
        EXPECT_EQ(buy().gameObject()->activeSelf(), !c.unlocked);
        // Cases without a stored flag carry 0 here, which is also what reading the absent key
        // returns.
        EXPECT_EQ(store().GetInt("Ninja"), c.flag) << "reading never rewrites the flag";
    }
}

TEST_F(ShopTest, StoredChoiceOutsideTheCatalogueFallsBackToTheFirstCharacter) {
    struct Case {
        int32_t stored;
        int32_t shown;
        const char* models;
        int errors;
    };
    // Valid indices are 0 to 2, so 3 is the first one past the end and -1 covers the lower side.
    // Each value outside shows character 0 and costs one error line.
    const Case cases[] = {{2, 2, "001", 0}, {3, 0, "100", 1}, {7, 0, "100", 1}, {-1, 0, "100", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().SetInt("ITEMSELECTED", c.stored);
        // Robot has a price, so it needs its flag to be unlocked. The first case relies on that to
        // show character 2 as in use.
        store().SetInt("Robot", 1);
        {
            // The block ends this capture before the next one begins, so the errors of the shop
            // and of the game scene are counted separately.
            LogCapture log;
            Load(kShop);
            EXPECT_EQ(ErrorsWith(log, "CharacterShop"), c.errors);
        }
        EXPECT_EQ(shop().currentCharIndex, c.shown);
        EXPECT_EQ(Models(), c.models);
        EXPECT_EQ(Text(select()), "已使用");
        EXPECT_TRUE(TickShown());
        {
            LogCapture log;
            Load(kGame);
            EXPECT_EQ(ErrorsWith(log, "CharterSelector"), 2 * c.errors) << "one line per squad";
        }
        EXPECT_EQ(Squad("A"), c.models);
        EXPECT_EQ(Squad("B"), c.models);
        EXPECT_EQ(store().GetInt("ITEMSELECTED"), c.stored) << "the stored choice is left alone";
    }
}

TEST_F(ShopTest, ListsOfUnequalLengthOrEmptyListsGiveOneLineAndNoOutOfRangeAccess) {
    {
        LogCapture log;
        store().SetInt("ITEMSELECTED", 2);
        Build(kShop);
        // The list is cut before the first frame, so the shop starts with 2 models against 3
        // characters. Only indices 0 and 1 remain usable: two Next presses go from 0 to 1 and back
        // to 0, and Prev then wraps to 1.
        shop().charTypes.pop_back();  // two models for three characters
        Frames(1);
        EXPECT_EQ(ErrorsWith(log, "charTypes"), 1);
        EXPECT_EQ(shop().currentCharIndex, 0) << "character 2 has no model";
        Press("NextButton");
        Press("NextButton");
        EXPECT_EQ(shop().currentCharIndex, 0) << "browsing wraps over the characters that have models";
        Press("PrevButton");
        EXPECT_EQ(shop().currentCharIndex, 1);
    }
    {
        LogCapture log;
        Build(kShop);
        shop().characters.clear();
        shop().charTypes.clear();
        Frames(1);
        EXPECT_EQ(ErrorsWith(log, "CharacterShop"), 1);
        // All four shop methods are run on empty lists, where there is no valid index and no
        // length to wrap by. Browsing goes through the visible buttons. Buying and selecting are
        // called directly, because their buttons are expected to be hidden.
        Press("NextButton");
        Press("PrevButton");
        shop().UnlockedCharcter();
        shop().ItemSlectection();
        Frames(1);
        EXPECT_FALSE(buy().gameObject()->activeSelf());
        EXPECT_FALSE(select().gameObject()->activeSelf());
        EXPECT_EQ(GameEvents::Get("characters_bought"), 0);
    }
    {
        LogCapture log;
        Build(kGame);
        Find("SquadA")->GetComponent<CharterSelector>()->charctersTypes.clear();
        Frames(1);
        // The object's name is part of the searched text, so an error from SquadB would not be
        // counted here.
        EXPECT_EQ(ErrorsWith(log, "CharterSelector on \"SquadA\""), 1);
        // The choice of 2 was stored in the first block and still applies, as nothing in between
        // has replaced it.
        EXPECT_EQ(Squad("B"), "001") << "the other squad still shows the stored choice";
    }
}

TEST_F(ShopTest, ShopButtonsSwitchScenesAndPlayKey) {
    Load(kGame);
    Press("ShopButton");
    EXPECT_EQ(engine->scenes().activeName(), "Shop");
    EXPECT_EQ(Plays("key"), 1);
    Frames(1);
    Press("BackButton");
    EXPECT_EQ(engine->scenes().activeName(), "Game");
    // The count carries on from the shop's side of the switch: one play for opening and one for
    // closing.
    EXPECT_EQ(Plays("key"), 2);
}

TEST_F(ShopTest, ItemSelectorShowsExactlyOneVariantChosenUniformly) {
    ASSERT_NE(engine->assets().AddDocument("templates/wall.json", R"({"objects": [{"name": "Wall",
        "components": [{"type": "ItemSelector", "wallCubes": ["@V0", "@V1", "@V2", "@V3"]}],
        "children": [{"name": "V0"}, {"name": "V1"}, {"name": "V2"}, {"name": "V3"}]}]})"),
              nullptr)
        << engine->assets().lastError();
    Load(kGame);
    const platform::TemplateDoc* doc = engine->assets().LoadDocument("templates/wall.json");
    ASSERT_NE(doc, nullptr);
    // With four variants each is expected 1000 times. The standard deviation is the square root of
    // 4000 * 1/4 * 3/4, about 27.4, and the limits below allow counts from 851 to 1149.
    constexpr int kCopies = 4000;
    std::vector<int> shown(4, 0);
    for (int i = 0; i < kCopies; ++i) {
        // The models are inspected right after this call without a frame in between, so the
        // variant has to be picked while the copy is being created.
        GameObject* wall = engine->assets().Instantiate(*doc, engine->scene(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(wall, nullptr);
        int active = 0;
        for (size_t v = 0; v < 4; ++v)
            if (wall->GetComponent<ItemSelector>()->wallCubes[v]->activeSelf()) {
                ++active;
                ++shown[v];
            }
        // Stops at the first copy with no variant or several. Past this line each copy has added
        // exactly one to the totals, so they sum to the number of copies.
        ASSERT_EQ(active, 1) << "copy " << i;
        engine->scene().Destroy(wall);
        // Frames are mixed in with the copies without paying for one each: the condition holds for
        // 40 of the 4000 passes, the first included.
        if (i % 100 == 0) Frames(1);
    }
    for (size_t v = 0; v < 4; ++v) {
        EXPECT_GT(shown[v], kCopies / 4 - 150) << v;  // about 6 standard deviations
        EXPECT_LT(shown[v], kCopies / 4 + 150) << v;
    }
}

TEST_F(ShopTest, ItemSelectorWithoutVariantsIsOneLine) {
    constexpr const char* kBare = R"({"objects": [{"name": "Bare", "components": [{"type": "ItemSelector"}]}]})";
    ASSERT_NE(engine->assets().AddDocument("templates/bare.json", kBare), nullptr);
    Load(kGame);
    // The capture starts after the scene has loaded, so the count covers only what creating the
    // bare object logs.
    LogCapture log;
    engine->assets().Instantiate(*engine->assets().LoadDocument("templates/bare.json"), engine->scene(), {0, 0, 0},
                                 glm::quat(1, 0, 0, 0));
    EXPECT_EQ(ErrorsWith(log, "ItemSelector on \"Bare\""), 1);
}

}  // namespace
}  // namespace game

// The two upgrade panels: which button is offered, the purchase and the advert upgrade, the price steps,
// the capped state and the labels.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/BulletsUpgradeSys.h"
#include "meta/GunsUpgradeSys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;

// The field names of one panel type, and where its state is stored.
struct PanelKind {
    // Serves as the component's "type" in the scene, as the "component" its buttons call back
    // into, and as the trace label when a looped check fails.
    const char* type;
    const char* prefix;  // object names in the test scene
    // From here to levelTextSlider the strings are the component's own field names. PanelJson
    // writes them as JSON keys, so each must match the field exactly or that reference stays
    // unwired.
    const char* coinsBtn;
    const char* adBtn;
    const char* coinText;
    const char* levelText;
    const char* levelTextUpper;
    const char* levelTextSlider;
    const char* upgrade;    // method names
    const char* adUpgrade;
    // Keys of the saved level and price. Tests seed them before a load and read them back after a
    // press.
    const char* levelKey;
    const char* priceKey;
    // Both panels put their buttons at x -200 and 200, so the height is what keeps the four
    // buttons apart.
    int y;
};

// The initialisers are positional and nearly all strings, so two swapped entries still compile;
// keep them in the field order of PanelKind.
const PanelKind kBullets{"BulletsUpgradeSys", "Bullets", "bulletCoinsBtn", "bulletAdBtn", "bulletCoinText",
                         "bulletsLevelText", "bulletsLevelTextUpper", "bulletsLevelTextSlider", "UpgradeBullets",
                         "AdsUpgradeBullets", "BULLETLEVEL", "BULLETSUPGRADECOINS", 250};
// Spellings such as guntAdBtn, guntCoinText and WEAOPNLEVEL are used letter for letter as field
// and store keys. Respelling one here alone would address a different entry.
const PanelKind kGuns{"GunsUpgradeSys", "Guns", "gunCoinsBtn", "guntAdBtn", "guntCoinText", "gunLevelText",
                      "gunLevelTextUpper", "gunLevelTextSlider", "UpgradeGuns", "AdsUpgradeGuns", "WEAOPNLEVEL",
                      "WEAOPNSUPGRADECOINS", -250};

// Glues one panel object together as JSON text. A value such as "@BulletsProg" refers to the scene
// object of that name, so every "@" name needs a child with the same prefix and suffix further
// down; "fill_yellow" has no "@" because it is a sprite name, not an object. The slider's maxValue
// of 10 is the level cap that the tests count on.
std::string PanelJson(const PanelKind& k) {
    const std::string p = k.prefix;
    auto text = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
    };
    // The click handler targets the panel object, not the button, and names the component and
    // method to call: pressing BulletsCoinsBtn runs UpgradeBullets on the BulletsUpgradeSys of
    // BulletsPanel.
    auto button = [&](const std::string& name, int x, const char* method) {
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", " +
               std::to_string(k.y) + R"(, 0]}, "components": [{"type": "RectTransform"}, {"type": "Image"},
               {"type": "Button", "onClick": [{"target": "@)" + p + R"(Panel", "component": ")" + k.type +
               R"(", "method": ")" + method + R"("}]}]})";
    };
    // Fill sits inside Prog, one level deeper than the other parts, which is why Part searches two
    // levels. Full starts inactive, so seeing it active means the panel switched it on.
    return R"({"name": ")" + p + R"(Panel", "components": [{"type": "RectTransform"}, {"type": ")" + k.type +
           R"(", "upgradeSounds": "Upgrade", ")" + k.coinsBtn + R"(": "@)" + p + R"(CoinsBtn", ")" + k.adBtn +
           R"(": "@)" + p + R"(AdBtn", "prog": "@)" + p + R"(Prog", "levelFull": "@)" + p +
           R"(Full", "sliderYellowFill": "fill_yellow", "sliderBlueFill": "@)" + p + R"(Fill", ")" + k.coinText +
           R"(": "@)" + p + R"(CoinText", ")" + k.levelText + R"(": "@)" + p + R"(LevelText", ")" +
           k.levelTextUpper + R"(": "@)" + p + R"(LevelUpper", ")" + k.levelTextSlider + R"(": "@)" + p +
           R"(LevelSlider"}], "children": [)" + button(p + "CoinsBtn", -200, k.upgrade) + ",\n" +
           button(p + "AdBtn", 200, k.adUpgrade) + R"(,
      {"name": ")" + p + R"(Prog", "components": [{"type": "RectTransform"},
        {"type": "Slider", "maxValue": 10, "fillImage": "@)" + p + R"(Fill"}], "children": [
        {"name": ")" + p + R"(Fill", "components": [{"type": "RectTransform"},
          {"type": "Image", "sprite": "fill_blue", "raycastTarget": false}]}]},
      {"name": ")" + p + R"(Full", "active": false, "components": [{"type": "RectTransform"}]},
      )" + text(p + "CoinText") + ", " + text(p + "LevelText") + ", " + text(p + "LevelUpper") + ", " +
           text(p + "LevelSlider") + "]}";
}

// The sound goes through two names: the panels ask for "Upgrade", the Audio_Manager entry of that
// name plays the clip "upgrade", and the device records the clip name. Plays therefore has to be
// given the lower-case one.
std::string UpgradeSceneJson() {
    return R"({"objects": [
  {"name": "Hub", "components": [{"type": "UIManager"}]},
  {"name": "Audio", "components": [{"type": "Audio_Manager", "sounds": [
    {"name": "Upgrade", "audioType": "Sound", "Clip": "upgrade"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    )" + PanelJson(kBullets) + ",\n" + PanelJson(kGuns) + R"(
  ]}
]})";
}

// Runs both panels in one small scene. A test seeds the store first, then calls Load, or Build
// followed by its own changes and a frame, because the panels take their starting state from the
// store. Press and the readers below work on the scene loaded last, so pointers taken from an
// earlier load must not be kept.
class UpgradeTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(engine->assets().AddDocument("scenes/upgrades.json", UpgradeSceneJson()), nullptr)
            << engine->assets().lastError();
        // The list has a single entry, so index 0 in Build is the upgrade scene.
        engine->scenes().SetBuildList({{"Game", "scenes/upgrades.json"}});
        engine->audio().RegisterClip("upgrade", platform::AudioClip::Silent("upgrade", 0.2f));
    }
    // Loads the scene without running a frame, which leaves a test room to alter components before
    // the panels first update.
    void Build() { ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError(); }
    void Load() {
        Build();
        // One frame is enough for the panels to fill in their labels and choose which button to
        // show.
        Frames(1);
    }
    // The wallet as the game keeps it: in the store, loaded by the hub when the scene is built.
    void SetWallet(int32_t coins) { store().SetInt("COINS", coins); }

    // Objects of a panel by suffix, inactive ones included.
    GameObject* Part(const PanelKind& k, const std::string& suffix) {
        // Suffixes are those used in PanelJson: "Fill" for kGuns becomes "GunsFill".
        const std::string name = std::string(k.prefix) + suffix;
        // Direct children first; that finds every part except Fill.
        for (platform::Transform* t : Find(std::string(k.prefix) + "Panel")->transform().children())
            if (t->gameObject()->name == name) return t->gameObject();
        for (platform::Transform* t : Find(std::string(k.prefix) + "Panel")->transform().children())
            for (platform::Transform* c : t->children())
                if (c->gameObject()->name == name) return c->gameObject();
        // Reached only for a suffix the panel doesn't have. Label, Shown and the other readers use
        // the result unchecked, so they must be given a suffix that exists.
        return nullptr;
    }
    std::string Label(const PanelKind& k, const char* suffix) {
        return Part(k, suffix)->GetComponent<platform::Text>()->text;
    }
    // Reads the object's own active flag and takes no account of its parents.
    bool Shown(const PanelKind& k, const char* suffix) { return Part(k, suffix)->activeSelf(); }
    platform::Button& CoinsButton(const PanelKind& k) { return *Part(k, "CoinsBtn")->GetComponent<platform::Button>(); }
    std::string FillSprite(const PanelKind& k) { return Part(k, "Fill")->GetComponent<platform::Image>()->sprite; }
    platform::Slider& Prog(const PanelKind& k) { return *Part(k, "Prog")->GetComponent<platform::Slider>(); }
    // Declaring Press here hides the fixture's one-argument Press, so the call has to be qualified
    // to reach it.
    void Press(const PanelKind& k, const char* suffix) { GameFixture::Press(std::string(k.prefix) + suffix); }
    int Plays(const std::string& clip) {
        // Casting to a reference throws std::bad_cast if the engine runs on another device, so a
        // wrong setup can't pass as zero plays.
        auto& device = dynamic_cast<platform::NullAudioDevice&>(engine->audio().device());
        int n = 0;
        // The comparison adds 0 or 1. The record isn't cleared here, so callers compare counts
        // taken before and after a press.
        for (const auto& p : device.Played()) n += p.clip == clip;
        return n;
    }
};

// Nothing is seeded: level 0 against the slider's 10 gives "0/10", and a wallet of 0 is below the
// price of 300.
TEST_F(UpgradeTest, FreshInstallLabelsAndPrice) {
    Load();
    for (const PanelKind* k : {&kBullets, &kGuns}) {
        SCOPED_TRACE(k->type);
        EXPECT_EQ(Label(*k, "LevelText"), "等级 0");
        EXPECT_EQ(Label(*k, "LevelUpper"), "0");
        EXPECT_EQ(Label(*k, "LevelSlider"), "0/10");
        EXPECT_EQ(Label(*k, "CoinText"), "300") << "the hub repairs a missing price before the panel reads it";
        EXPECT_EQ(Prog(*k).value(), 0.0f);
        EXPECT_FALSE(Shown(*k, "Full"));
        EXPECT_EQ(FillSprite(*k), "fill_blue");
        EXPECT_TRUE(Shown(*k, "AdBtn")) << "an empty wallet gets the advert button";
        EXPECT_FALSE(Shown(*k, "CoinsBtn"));
    }
}

TEST_F(UpgradeTest, CapLabelUsesTheSliderMaximumInItsShortestForm) {
    struct Case {
        float cap;
        int32_t level;
        const char* text;
    };
    // The values catch common formatting slips: 100000 must not turn into 1e+05, 0.1 must not show
    // its float error, and 2.5 must keep its fraction. Each level lies below its cap, since a
    // capped panel shows another text.
    const Case cases[] = {{10.0f, 3, "3/10"}, {2.5f, 1, "1/2.5"}, {100000.0f, 7, "7/100000"}, {0.1f, 0, "0/0.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store().SetInt("BULLETLEVEL", c.level);
        Build();
        // Set between Build and the first frame, so the panel never updates with the scene's cap
        // of 10.
        Prog(kBullets).maxValue = c.cap;
        Frames(1);
        EXPECT_EQ(Label(kBullets, "LevelSlider"), c.text);
    }
}

TEST_F(UpgradeTest, CoinButtonNeedsAWalletOfAtLeastThePrice) {
    struct Case {
        int32_t wallet;
        bool coins;
    };
    // The price is the starting 300, so 299 and 300 straddle the boundary; a negative wallet
    // counts as too small.
    const Case cases[] = {{299, false}, {300, true}, {301, true}, {0, false}, {-5, false}};
    for (const PanelKind* k : {&kBullets, &kGuns})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k->type) + " " + std::to_string(c.wallet));
            // Must come before Load, as the hub reads the wallet while the scene is built.
            SetWallet(c.wallet);
            Load();
            EXPECT_EQ(Shown(*k, "CoinsBtn"), c.coins);
            EXPECT_EQ(Shown(*k, "AdBtn"), !c.coins);
            // True even while the button is hidden: a short wallet hides it, and only the level
            // cap makes it inert.
            EXPECT_TRUE(CoinsButton(*k).interactable);
        }
}

TEST_F(UpgradeTest, BuyingWithExactlyThePriceLeavesZeroAndRaisesEverything) {
    for (const PanelKind* k : {&kBullets, &kGuns}) {
        SCOPED_TRACE(k->type);
        // The counters would otherwise carry the bullets' purchase into the guns' pass, where
        // exactly 1 and 300 are expected.
        GameEvents::Reset();
        store().SetInt(k->levelKey, 0);
        // A stored 0 counts as missing for the price and for the damage below. Loading repairs
        // them to 300 and 1, and one purchase then gives 400 and 2.
        store().SetInt(k->priceKey, 0);
        store().SetInt("BULLETDAMAGE", 0);
        SetWallet(300);
        Load();
        // The second pass starts with the first panel's sound already on record, so only the
        // difference is checked.
        const int playsBefore = Plays("upgrade");
        Press(*k, "CoinsBtn");
        // The wallet lives both in the hub's static and in the store; a purchase has to update the
        // two together.
        EXPECT_EQ(UIManager::COINS, 0);
        EXPECT_EQ(store().GetInt("COINS"), 0);
        EXPECT_EQ(store().GetInt(k->priceKey), 400);
        EXPECT_EQ(store().GetInt(k->levelKey), 1);
        EXPECT_EQ(store().GetInt("BULLETDAMAGE"), 2);
        EXPECT_EQ(Label(*k, "LevelText"), "等级 1");
        EXPECT_EQ(Label(*k, "LevelUpper"), "1");
        EXPECT_EQ(Label(*k, "LevelSlider"), "1/10");
        EXPECT_EQ(Label(*k, "CoinText"), "400");
        EXPECT_EQ(Prog(*k).value(), 1.0f);
        EXPECT_EQ(Plays("upgrade"), playsBefore + 1);
        EXPECT_FALSE(Shown(*k, "CoinsBtn")) << "0 coins no longer cover 400";
        EXPECT_TRUE(Shown(*k, "AdBtn"));
        EXPECT_EQ(GameEvents::Get("upgrades_bought"), 1);
        // Counts the price that was paid, not the 400 it rose to.
        EXPECT_EQ(GameEvents::Get("coins_spent_upgrades"), 300);
    }
}

TEST_F(UpgradeTest, PriceIs300Plus100PerUpgradeAndSurvivesTheReload) {
    // Ample for six purchases: 300 + 400 + 500 + 600 + 700 + 800 = 3300, which leaves 96700.
    SetWallet(100000);
    Load();
    int32_t spent = 0;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(store().GetInt("BULLETSUPGRADECOINS"), 300 + 100 * n);
        EXPECT_EQ(Label(kBullets, "CoinText"), std::to_string(300 + 100 * n));
        spent += 300 + 100 * n;
        Press(kBullets, "CoinsBtn");
        EXPECT_EQ(store().GetInt("BULLETLEVEL"), n + 1);
        EXPECT_EQ(store().GetInt("COINS"), 100000 - spent);
    }
    EXPECT_EQ(GameEvents::Get("coins_spent_upgrades"), spent);
    // Rebuilds the scene, so the labels below can only come from the store: 300 + 6 * 100 = 900.
    Load();
    EXPECT_EQ(Label(kBullets, "CoinText"), "900");
    EXPECT_EQ(Label(kBullets, "LevelText"), "等级 6");
    EXPECT_EQ(Label(kGuns, "CoinText"), "300") << "the guns keep their own price";
}

// Level and price are kept per panel, but the damage is shared: 1 becomes 2, then 3. Each panel
// charges its own first price, so 1000 - 300 - 300 leaves 400.
TEST_F(UpgradeTest, BulletsThenGunsRaiseTheStoredDamageByTwo) {
    SetWallet(1000);
    Load();
    ASSERT_EQ(store().GetInt("BULLETDAMAGE"), 1);
    Press(kBullets, "CoinsBtn");
    Press(kGuns, "CoinsBtn");
    EXPECT_EQ(store().GetInt("BULLETDAMAGE"), 3);
    EXPECT_EQ(store().GetInt("COINS"), 400);
    EXPECT_EQ(store().GetInt("BULLETLEVEL"), 1);
    EXPECT_EQ(store().GetInt("WEAOPNLEVEL"), 1);
}

TEST_F(UpgradeTest, AdvertUpgradeIsFreeButStillRaisesThePrice) {
    for (const PanelKind* k : {&kBullets, &kGuns}) {
        SCOPED_TRACE(k->type);
        GameEvents::Reset();
        store().SetInt(k->levelKey, 2);
        store().SetInt(k->priceKey, 500);
        // One coin short of the price, so the advert button is the one on offer.
        SetWallet(499);
        Load();
        // Drops requests left by loading or by the previous pass, so that exactly one is expected
        // after the press.
        sdkHost->Clear();
        // Not reset between the passes, so the second one starts from the damage the first left
        // behind; hence a relative check.
        const int32_t damage = store().GetInt("BULLETDAMAGE");
        Press(*k, "AdBtn");
        // An assertion that ends the test, because the next line indexes the list.
        ASSERT_EQ(sdkHost->requests.size(), 1u);
        EXPECT_EQ(sdkHost->requests[0].code, SendAndroid::ShowRewardedVideo);
        EXPECT_EQ(store().GetInt("COINS"), 499);
        EXPECT_EQ(store().GetInt(k->priceKey), 600);
        EXPECT_EQ(store().GetInt(k->levelKey), 3);
        EXPECT_EQ(store().GetInt("BULLETDAMAGE"), damage + 1);
        EXPECT_EQ(Label(*k, "CoinText"), "600");
        EXPECT_EQ(Label(*k, "LevelText"), "等级 3");
        EXPECT_EQ(GameEvents::Get("upgrades_bought"), 1);
        EXPECT_EQ(GameEvents::Get("coins_spent_upgrades"), 0);
        EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);
    }
}

TEST_F(UpgradeTest, CapStateHoldsFromTheFirstFrameWhenTheLevelReachesTheSliderMaximum) {
    struct Case {
        int32_t level;
        int32_t wallet;
        bool capped;
        bool coinsShown;
    };
    // The price isn't seeded and stays at 300, so 5000 covers it and 0 does not.
    const Case cases[] = {
        {9, 5000, false, true},  // one below the cap
        {10, 5000, true, true},  // at the cap: coin button visible but inert
        {10, 0, true, false},    // at the cap without the coins: nothing to press
        {13, 5000, true, true},  // above the cap
    };
    for (const PanelKind* k : {&kBullets, &kGuns})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k->type) + " level " + std::to_string(c.level) + " wallet " +
                         std::to_string(c.wallet));
            store().SetInt(k->levelKey, c.level);
            SetWallet(c.wallet);
            Load();
            EXPECT_EQ(Label(*k, "LevelSlider"), c.capped ? "已满级!" : std::to_string(c.level) + "/10");
            EXPECT_EQ(Shown(*k, "Full"), c.capped);
            EXPECT_EQ(FillSprite(*k), c.capped ? "fill_yellow" : "fill_blue");
            EXPECT_EQ(CoinsButton(*k).interactable, !c.capped);
            EXPECT_EQ(Shown(*k, "CoinsBtn"), c.coinsShown);
            // Below the cap a short wallet swaps the coin button for the advert one; at the cap
            // the advert button stays hidden whatever the wallet holds.
            if (c.capped) EXPECT_FALSE(Shown(*k, "AdBtn"));
            // The level label isn't clamped: level 13 reads 13 although the cap is 10.
            EXPECT_EQ(Label(*k, "LevelText"), "等级 " + std::to_string(c.level));
        }
}

TEST_F(UpgradeTest, AtTheCapTheCoinButtonTakesNoPress) {
    store().SetInt("BULLETLEVEL", 9);
    SetWallet(5000);
    Load();
    Press(kBullets, "CoinsBtn");  // the last level
    EXPECT_EQ(store().GetInt("BULLETLEVEL"), 10);
    EXPECT_EQ(Label(kBullets, "LevelSlider"), "已满级!") << "capped in the frame of the purchase";
    EXPECT_FALSE(CoinsButton(kBullets).interactable);
    // Taken after the purchase that reached the cap, 5000 - 300 = 4700, so any later charge would
    // show.
    const int32_t wallet = store().GetInt("COINS");
    Press(kBullets, "CoinsBtn");
    // Extra frames, so that an effect arriving late would still be caught.
    Frames(5);
    EXPECT_EQ(store().GetInt("BULLETLEVEL"), 10);
    EXPECT_EQ(store().GetInt("COINS"), wallet);
    EXPECT_FALSE(Shown(kBullets, "AdBtn"));
    EXPECT_EQ(GameEvents::Get("upgrades_bought"), 1);
}

TEST_F(UpgradeTest, MissingWiringIsOneLineAndThePanelKeepsWorking) {
    platform::LogCapture log;
    Build();
    auto* panel = engine->scene().FindObjectOfType<BulletsUpgradeSys>();
    // The references are cleared before the first frame, so the panel meets them missing from its
    // first update on.
    panel->bulletCoinsBtn.Reset();
    panel->prog.Reset();
    panel->bulletsLevelTextSlider.Reset();
    // Three frames rather than one: a report repeated on every frame would give three lines.
    Frames(3);
    int lines = 0;
    for (const auto& l : log.Lines())
        lines += l.level == platform::LogLevel::Error && l.text.find("BulletsUpgradeSys") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "bulletCoinsBtn"));
    // Called directly, since the subject is the method's handling of the cleared references and
    // not the button.
    panel->UpgradeBullets();
    Frames(1);
    EXPECT_EQ(store().GetInt("BULLETLEVEL"), 1);
    EXPECT_EQ(Label(kBullets, "LevelText"), "等级 1");
}

}  // namespace
}  // namespace game

// The gift screen: three chests and the series they close, the button that comes in afterwards, the
// chests' wiggle, and the single gift box with its re-arm through a rewarded video.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/DevKeys.h"
#include "core/GameEvents.h"
#include "core/UIManager.h"
#include "meta/Audio_Manager.h"
#include "meta/BtnAnimation.h"
#include "meta/Gift.h"
#include "meta/GiftItem.h"
#include "meta/GiftUI.h"
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogLevel;

// One chest: its button opens it; the reward is hidden until then.
std::string ChestJson(int i, int x) {
    // The template has two placeholders: '#' for the chest's number and capital 'X' for its
    // horizontal position, so ChestJson(2, 0) yields "Chest2", "Reward2" and so on, placed at [0,
    // 200, 0]. The "@" references carry the same number as the names, which ties each chest to its
    // own children. Burst# has playOnAwake off, so a burst seen playing later was started by the
    // opening.
    std::string s = R"({"name": "Chest#", "transform": {"position": [X, 200, 0]}, "components": [
      {"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Chest#", "component": "GiftItem", "method": "RewardedDone"}]},
      {"type": "GiftItem", "reward": "@Reward#", "specialBox": "@Box#", "effect": "@Effect#",
       "rewardText": "@RewardText#", "pTS": "@Burst#"},
      {"type": "GiftBoxAnimations", "rotationZ": 12, "rotationTime": 0.5, "ease": "Linear"}],
     "children": [
      {"name": "Reward#", "active": false, "components": [{"type": "RectTransform"}], "children": [
        {"name": "RewardText#", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Box#", "components": [{"type": "RectTransform"}]},
      {"name": "Effect#", "components": [{"type": "RectTransform"}]},
      {"name": "Burst#", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})";
    std::string out;
    // Both characters are replaced wherever they stand, so a new name in the template that
    // contains a capital X or a '#' would be rewritten too.
    for (char c : s) {
        if (c == '#')
            out += std::to_string(i);
        else if (c == 'X')
            out += std::to_string(x);
        else
            out += c;
    }
    return out;
}

// Surrounds the three chests with what they need. GiftUI lists them in btns and holds the button
// that comes in afterwards. The single gift's box calls Gift.GiftBonus directly, while AdButton
// goes through RewardedAction, whose onRewarded list calls Gift.Adbutton, so the re-arm follows
// the video's reward and not the press itself. Tests press and look up objects by these names.
std::string GiftSceneJson() {
    return R"({"objects": [
  {"name": "Hub", "components": [{"type": "UIManager"}]},
  {"name": "Audio", "components": [{"type": "Audio_Manager", "sounds": [
    {"name": "GiftOpen", "audioType": "Sound", "Clip": "gift_open"},
    {"name": "Coins", "audioType": "Sound", "Clip": "coins"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "GiftScreen", "components": [{"type": "RectTransform"},
      {"type": "GiftUI", "nxtBtn": "@NextButton", "btns": ["@Chest1", "@Chest2", "@Chest3"]}]},
    )" + ChestJson(1, -300) + ",\n" + ChestJson(2, 0) + ",\n" + ChestJson(3, 300) + R"(,
    {"name": "NextButton", "transform": {"position": [0, -50, 0]}, "components": [
      {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "BtnAnimation", "ease": "OutBack"}]},
    {"name": "SingleGift", "components": [{"type": "RectTransform"},
      {"type": "Gift", "bonusText": "@BonusText", "adbutton": "@AdButton", "giftBox": "@GiftBox",
       "coinsBox": "@CoinsBox", "giftSound": "Coins"}],
     "children": [
      {"name": "GiftBox", "transform": {"position": [-200, -300, 0]}, "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "@SingleGift", "component": "Gift", "method": "GiftBonus"}]}]},
      {"name": "CoinsBox", "transform": {"position": [0, -300, 0]}, "components": [{"type": "RectTransform"}],
       "children": [{"name": "BonusText", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "AdButton", "transform": {"position": [200, -300, 0]}, "components": [
        {"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "@AdButton", "component": "RewardedAction", "method": "Show"}]},
        {"type": "RewardedAction",
         "onRewarded": [{"target": "@SingleGift", "component": "Gift", "method": "Adbutton"}]}]}
    ]}
  ]}
]})";
}

// Runs each test on the scene above. A test that alters references or fields calls Build, makes
// its changes, then runs the first frame; the others call Load, which does both. The accessors
// look objects up afresh on each call, so they go on working after another load, whereas a
// reference kept from the earlier scene does not.
class GiftTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Stopping here reports the library's own message when the JSON is refused, instead of a
        // puzzling failed lookup later on.
        ASSERT_NE(engine->assets().AddDocument("scenes/gifts.json", GiftSceneJson()), nullptr)
            << engine->assets().lastError();
        // The list holds this scene alone, which is why Build loads index 0.
        engine->scenes().SetBuildList({{"Game", "scenes/gifts.json"}});
        // Silent clips under the names used by the scene's sounds let Plays count them without any
        // audio file.
        for (const char* clip : {"gift_open", "coins"})
            engine->audio().RegisterClip(clip, platform::AudioClip::Silent(clip, 0.2f));
    }
    // Components created, nothing started yet: the place to change what the scene set.
    void Build() { ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError(); }
    void Load() {
        Build();
        Frames(1);
    }

    GiftItem& chest(int i) { return *Find("Chest" + std::to_string(i))->GetComponent<GiftItem>(); }
    platform::Button& chestButton(int i) { return *chest(i).GetComponent<platform::Button>(); }
    GiftUI& giftUI() { return *engine->scene().FindObjectOfType<GiftUI>(); }
    Gift& gift() { return *engine->scene().FindObjectOfType<Gift>(); }
    GameObject& nextButton() { return *giftUI().nxtBtn.Get(); }
    int Requests(SendAndroid code) { return sdkHost->Count(code); }
    int Plays(const std::string& clip) {
        // A cast to a reference throws if the engine runs on another kind of device; the list of
        // played clips is read from the null device. The count covers that whole list, so tests
        // compare running totals, such as i after the i-th chest.
        auto& device = dynamic_cast<platform::NullAudioDevice&>(engine->audio().device());
        int n = 0;
        for (const auto& p : device.Played()) n += p.clip == clip;
        return n;
    }
    // Presses a chest and returns what the wallet gained.
    int32_t OpenChest(int i) {
        // Taking the difference makes the result independent of what the wallet held before; a
        // press that pays nothing gives 0.
        const int32_t before = UIManager::COINS;
        Press("Chest" + std::to_string(i));
        return UIManager::COINS - before;
    }
};

TEST_F(GiftTest, ThreeChestsPayOnceEachAndOnlyTheThirdClosesTheSeries) {
    Load();
    ASSERT_EQ(nextButton().transform().localScale(), glm::vec3(0.0f)) << "the button waits unseen";
    int32_t paid = 0;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const int32_t amount = OpenChest(i);
        // One draw can fall anywhere in the range, so only its bounds are checked here; the exact
        // ends need the many draws of a later test.
        EXPECT_GE(amount, 50);
        EXPECT_LE(amount, 199);
        paid += amount;
        GiftItem& c = chest(i);
        EXPECT_TRUE(c.reward->activeSelf());
        EXPECT_FALSE(c.specialBox->activeSelf());
        EXPECT_FALSE(c.effect->activeSelf());
        EXPECT_EQ(c.rewardText->text, std::to_string(amount));
        EXPECT_TRUE(c.pTS->isPlaying());
        EXPECT_FALSE(chestButton(i).enabled()) << "its own button is switched off at once";
        EXPECT_EQ(Plays("gift_open"), i);
        EXPECT_EQ(GameEvents::Get("gifts_opened"), i);
        // After the first and second chest the series is still open: the count stands at 1, then
        // 2, no video has been requested and the next button is not moving.
        if (i < 3) {
            EXPECT_EQ(giftUI().giftCount, i);
            EXPECT_EQ(Requests(SendAndroid::ShowInterVideo), 0);
            EXPECT_FALSE(engine->tweens().IsTweening(&nextButton()));
            EXPECT_EQ(GameEvents::Get("gift_series_closed"), 0);
            EXPECT_TRUE(chestButton(3).enabled()) << "the unopened chest is still available";
        }
    }
    // The third chest takes the count back to 0 instead of leaving it at 3, and the video request
    // and closing event each happen once.
    EXPECT_EQ(giftUI().giftCount, 0);
    EXPECT_EQ(Requests(SendAndroid::ShowInterVideo), 1);
    EXPECT_EQ(GameEvents::Get("gift_series_closed"), 1);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(chestButton(i).enabled()) << i;
    // The wallet, its stored copy and the event total must all match the sum of the three
    // payments.
    EXPECT_EQ(UIManager::COINS, paid);
    EXPECT_EQ(store().GetInt("COINS"), paid);
    EXPECT_EQ(GameEvents::Get("coins_paid_gifts"), paid);

    // The button for moving on scales in over 1.5 s, then pulses about its full size for ever.
    Seconds(1.5f);
    // The tolerance leaves room for the pulse, which takes over from the scale-in at about this
    // moment.
    EXPECT_NEAR(nextButton().transform().localScale().x, 1.0f, 0.03f);
    // Each starting value lies on the far side of the expected range, so the first sample replaces
    // both.
    float lo = 2.0f, hi = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const glm::vec3 s = nextButton().transform().localScale();
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
        ASSERT_EQ(s.z, 0.0f);
    }
    // A button resting at exactly 1.0 would fail this check; the next two keep the pulse within a
    // tenth of full size.
    EXPECT_GT(hi, 1.01f);
    EXPECT_LT(hi, 1.1f);
    EXPECT_GT(lo, 0.9f);
    Seconds(20.0f);
    EXPECT_TRUE(engine->tweens().IsTweening(&nextButton()));
}

TEST_F(GiftTest, AnOpenedChestCannotPayAgain) {
    Load();
    const int32_t first = OpenChest(2);
    ASSERT_GT(first, 0);
    EXPECT_EQ(OpenChest(2), 0) << "the switched-off button takes no press";
    chest(2).RewardedDone();  // wired some other way: still once
    Frames(1);
    // The direct call above bypasses the button, so these totals show that the chest itself
    // remembers being opened.
    EXPECT_EQ(UIManager::COINS, first);
    EXPECT_EQ(GameEvents::Get("gifts_opened"), 1);
    EXPECT_EQ(giftUI().giftCount, 1);
    EXPECT_EQ(Plays("gift_open"), 1);
}

TEST_F(GiftTest, ChestAmountsCoverFiftyTo199AndNeverReach200) {
    Load();
    int32_t lo = 1000, hi = 0;
    // RewardAmount is called directly because it pays every time, unlike RewardedDone. There are
    // 150 possible amounts; if they are equally likely, 3000 draws miss a given end only about
    // twice in a billion runs, so the exact ends can be asserted.
    for (int i = 0; i < 3000; ++i) {
        const int32_t before = UIManager::COINS;
        chest(1).RewardAmount();
        const int32_t amount = UIManager::COINS - before;
        ASSERT_EQ(chest(1).rewardText->text, std::to_string(amount));
        lo = std::min(lo, amount);
        hi = std::max(hi, amount);
    }
    EXPECT_EQ(lo, 50);
    EXPECT_EQ(hi, 199);
}

TEST_F(GiftTest, SingleGiftDrawsFromMinUpToButNotIncludingMax) {
    struct Case {
        bool setRange;
        int32_t min, max;
        int32_t lowest, highest;
    };
    // The first case leaves the component's own range alone, so its zeros are unused. The last has
    // room for a single value: from 7 up to but not including 8 is always 7.
    const Case cases[] = {{false, 0, 0, 50, 499}, {true, 10, 20, 10, 19}, {true, 7, 8, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lowest);
        // The range is set between creation and the first frame, so the gift starts with it
        // already in place.
        Build();
        if (c.setRange) {
            gift().minBonus = c.min;
            gift().maxBonus = c.max;
        }
        Frames(1);
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        // The widest range has 450 values; with equal chances, 6000 draws miss a given end roughly
        // once or twice in a million runs.
        for (int i = 0; i < 6000; ++i) {
            const int32_t before = UIManager::COINS;
            gift().GiftBonus();
            const int32_t amount = UIManager::COINS - before;
            ASSERT_EQ(gift().bonusText->text, "+" + std::to_string(amount));
            lo = std::min(lo, amount);
            hi = std::max(hi, amount);
        }
        EXPECT_EQ(lo, c.lowest);
        EXPECT_EQ(hi, c.highest);
    }
}

TEST_F(GiftTest, SingleGiftShowsCoinsAndReArmButtonInTheFrameItOpensAndReArmsAfterAVideo) {
    Load();
    Gift& g = gift();
    EXPECT_TRUE(g.giftBox->activeSelf());
    EXPECT_FALSE(g.coinsBox->activeSelf());
    EXPECT_FALSE(g.adbutton->activeSelf());

    // Pressing through the UI and then running exactly one frame pins down the timing: a display
    // that caught up a frame later would fail the checks below.
    ASSERT_TRUE(engine->ui().PressByName("GiftBox"));
    Frames(1);  // the click and the per-frame step of the same frame
    EXPECT_EQ(g.count, 0);
    EXPECT_FALSE(g.giftBox->activeSelf());
    EXPECT_TRUE(g.coinsBox->activeSelf());
    EXPECT_TRUE(g.adbutton->activeSelf());
    const int32_t amount = UIManager::COINS;
    EXPECT_GE(amount, 50);
    EXPECT_LT(amount, 500);
    EXPECT_EQ(g.bonusText->text, "+" + std::to_string(amount));
    EXPECT_EQ(Plays("coins"), 1);
    EXPECT_EQ(GameEvents::Get("gifts_opened"), 1);
    EXPECT_EQ(GameEvents::Get("coins_paid_gifts"), amount);

    // The re-arm control goes through a rewarded video (the test host answers it at once).
    Press("AdButton");
    EXPECT_EQ(Requests(SendAndroid::ShowRewardedVideo), 1);
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);
    // The reward puts the count back to 1, and the box, coins and button return to their opening
    // state in step with it.
    EXPECT_EQ(g.count, 1);
    EXPECT_TRUE(g.giftBox->activeSelf());
    EXPECT_FALSE(g.coinsBox->activeSelf());
    EXPECT_FALSE(g.adbutton->activeSelf());
    EXPECT_EQ(UIManager::COINS, amount) << "re-arming pays nothing by itself";
}

TEST_F(GiftTest, SingleGiftStateFollowsCount) {
    struct Case {
        int32_t count;
        bool armed;
    };
    // Any positive count arms the gift, not just 1, and a negative one behaves like 0.
    for (const Case& c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{-2, false}}) {
        SCOPED_TRACE(c.count);
        Build();
        gift().count = c.count;
        Frames(1);
        EXPECT_EQ(gift().giftBox->activeSelf(), c.armed);
        EXPECT_EQ(gift().coinsBox->activeSelf(), !c.armed);
        EXPECT_EQ(gift().adbutton->activeSelf(), !c.armed);
    }
}

TEST_F(GiftTest, EmptySceneReferencesGiveOneLineEachAndTheSeriesStillCloses) {
    LogCapture log;
    // The capture already exists at this point, so errors logged from creation onwards are
    // counted.
    Build();
    // Index 1 is Chest2's entry. That chest stays in the scene and must still pay and count toward
    // the series.
    giftUI().btns[1].Reset();
    giftUI().nxtBtn.Reset();
    GiftItem& bare = chest(3);
    bare.reward.Reset();
    bare.specialBox.Reset();
    bare.effect.Reset();
    bare.rewardText.Reset();
    bare.pTS.Reset();
    Frames(1);
    // Counts error lines containing the text; lines of other levels are ignored.
    auto linesWith = [&](const std::string& s) {
        int n = 0;
        for (const auto& l : log.Lines()) n += l.level == LogLevel::Error && l.text.find(s) != std::string::npos;
        return n;
    };
    EXPECT_EQ(linesWith("GiftUI on \"GiftScreen\""), 2) << "one for nxtBtn, one for the empty btns entry";
    // Five references are empty on this chest, yet they share one line. Chest1, which is intact,
    // must log none.
    EXPECT_EQ(linesWith("GiftItem on \"Chest3\""), 1);
    EXPECT_EQ(linesWith("GiftItem on \"Chest1\""), 0);

    // Chest3 has nothing left to show its reward with, but the payment and the count do not depend
    // on that.
    for (int i = 1; i <= 3; ++i) EXPECT_GT(OpenChest(i), 0) << i;
    EXPECT_EQ(GameEvents::Get("gift_series_closed"), 1);
    EXPECT_EQ(Requests(SendAndroid::ShowInterVideo), 1);
    EXPECT_EQ(GameEvents::Get("coins_paid_gifts"), UIManager::COINS);
}

TEST_F(GiftTest, GiftScreenSetsEveryChestWigglingToItsAngleAndBackForEver) {
    Load();
    UIManager::instance->SetGiftUI();
    struct Case {
        float at;  // seconds since the screen opened
        float z;
    };
    float now = 0.0f;
    // The scene sets 12 degrees in 0.5 s, linear, so a full swing there and back takes 1 s. At
    // 1.25 s the second swing is halfway out, at 6 degrees, and at 9 s nine swings have ended back
    // at 0.
    const Case cases[] = {{0.5f, 12.0f}, {1.0f, 0.0f}, {1.25f, 6.0f}, {1.5f, 12.0f}, {9.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // The times are measured from the opening, so only the gap since the previous case is run:
        // 0.5, 0.5, 0.25, 0.25, then 7.5 s.
        Seconds(c.at - now);
        now = c.at;
        for (int i = 1; i <= 3; ++i) EXPECT_NEAR(chest(i).transform()->localEulerAngles().z, c.z, 0.5f) << i;
    }
}

TEST_F(GiftTest, KeyMStartsTheWiggleOnlyWithDeveloperKeys) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev);
        DevKeys::SetEnabled(dev);
        // A fresh scene for each setting puts the chests back at rest, so no earlier swing can
        // affect the reading.
        Load();
        engine->input().PushKeyDown(platform::Key::M);
        Frames(1);
        engine->input().PushKeyUp(platform::Key::M);
        Seconds(0.5f);
        // Half a second is one outward swing, so the chest stands near its full 12 degrees if the
        // key worked and at 0 if it was ignored.
        EXPECT_NEAR(chest(2).transform()->localEulerAngles().z, dev ? 12.0f : 0.0f, 0.5f);
    }
}

}  // namespace
}  // namespace game

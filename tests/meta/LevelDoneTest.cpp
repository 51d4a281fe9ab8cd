// The run's tally, the kill meter and the claim payout.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>

#include "app/GameTypes.h"
#include "core/ProgressStore.h"
#include "core/UIManager.h"
#include "meta/LevelDone.h"
#include "meta/RewardScene.h"
#include "meta/SmoothDamp.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

using platform::Image;
using platform::Slider;
using platform::Text;
using testing::RewardSceneFixture;

// Reads the panel through the scene objects a player would see, so a test can compare the labels,
// sprites and meter with the fields of LevelDone that drive them.
class LevelDoneTest : public RewardSceneFixture {
protected:
    std::string Label(const char* name) { return Find(name)->GetComponent<Text>()->text; }
    std::string Sprite(const char* name) { return Find(name)->GetComponent<Image>()->sprite; }
    Slider& meter() { return *Find("Meter")->GetComponent<Slider>(); }
};

TEST_F(LevelDoneTest, CreationStartsANewRun) {
    // Both the stored and the static tally get leftovers from an earlier run. Build runs no frame,
    // so the clearing checked below has to happen on creation.
    store().SetInt("LEVELCOINS", 42);
    LevelDone::LEVELCOINS = 9;
    Build();
    EXPECT_EQ(store().GetInt("LEVELCOINS"), 0);
    EXPECT_EQ(LevelDone::LEVELCOINS, 0);
    EXPECT_EQ(levelDone().coins, 0);
    EXPECT_EQ(levelDone().multiB, 1);
    EXPECT_EQ(levelDone().beshu, 1);
    EXPECT_EQ(meter().value(), 0.0f);
}

TEST_F(LevelDoneTest, KillsAddToTallyAndStoreAndLabels) {
    Load();
    LevelDone::LevelCoins(5);
    LevelDone::LevelCoins(7);
    EXPECT_EQ(LevelDone::LEVELCOINS, 12);
    EXPECT_EQ(store().GetInt("LEVELCOINS"), 12);
    // The tally of 12 is shown as it is, and the bonus label as 12 x 3 = 36. LevelCoins has
    // already updated the static and the store; the component's own copy and the labels are
    // checked after a frame.
    levelDone().multiB = 3;
    Frames(1);
    EXPECT_EQ(levelDone().coins, 12);
    EXPECT_EQ(Label("LevelCoinsText"), "12");
    EXPECT_EQ(Label("MultiPlyText"), "X3");
    EXPECT_EQ(Label("BonusOnDiplay"), "X3");
    EXPECT_EQ(Label("BonusCoinsText"), "36");
}

TEST_F(LevelDoneTest, ARunThatEarnedNothingShowsNothingEarned) {
    Load();
    // A multiplier above 1 makes a mix-up visible: if the repaired store value of 1 were taken for
    // the tally, the labels would read 1 and 4 and the claim would pay 3.
    levelDone().multiB = 4;
    Frames(2);
    ASSERT_EQ(store().GetInt("LEVELCOINS"), 1) << "the repair of stored defaults has run";
    EXPECT_EQ(Label("LevelCoinsText"), "0");
    EXPECT_EQ(Label("BonusCoinsText"), "0");
    const int32_t before = UIManager::COINS;
    levelDone().DoubleBonus();
    EXPECT_EQ(UIManager::COINS, before) << "and the claim pays what the panel showed";
}

TEST_F(LevelDoneTest, TheMeterStepsExactlyAtItsMaximum) {
    struct Case {
        int32_t count;
        int32_t multiplier;
    };
    // The maximum itself counts as reached, so 10 steps as 11 does, while 9 does not. Each case
    // loads again to start from multiplier 1.
    for (const Case c : {Case{9, 1}, Case{10, 2}, Case{11, 2}}) {
        Load();
        ASSERT_EQ(meter().maxValue, 10.0f);
        levelDone().bonusCount = c.count;
        Frames(1);
        EXPECT_EQ(levelDone().multiB, c.multiplier) << "count " << c.count;
    }
}

TEST_F(LevelDoneTest, MeterStepRaisesMultiplierOnceAndLooksYellowForOneFrame) {
    Load();
    for (int i = 0; i < 5; ++i) Kill(2);  // tally 10
    // Set after the kills, this overrides whatever they added to the meter and leaves it one short
    // of the maximum.
    levelDone().bonusCount = 9;
    Frames(1);
    EXPECT_EQ(levelDone().multiB, 1);
    EXPECT_EQ(Sprite("MeterHandle"), "icon_blue");
    EXPECT_EQ(Sprite("MeterFill"), "fill_blue");
    // The value glides toward the count instead of jumping, so after one frame it is only known to
    // have left 0.
    EXPECT_GT(meter().value(), 0.0f);

    // Two kills land in one frame: 9 -> 11 with a maximum of 10.
    Kill(0);
    // Kills worth 0 advance the meter but leave the tally at 10, which keeps the bonus label easy
    // to predict.
    Kill(0);
    Frames(1);
    // These checks fix the order within the frame: the multiplier labels are written first, then
    // the step happens, then the bonus is computed as 10 x 2 = 20. Moving the step would change
    // which labels lag by a frame.
    EXPECT_EQ(levelDone().multiB, 2);
    EXPECT_EQ(levelDone().bonusCount, 0) << "progress past the maximum is dropped, not carried";
    EXPECT_EQ(Sprite("MeterHandle"), "icon_yellow");
    EXPECT_EQ(Sprite("MeterFill"), "fill_yellow");
    EXPECT_EQ(Label("MultiPlyText"), "X1") << "written before the step";
    EXPECT_EQ(Label("BonusOnDiplay"), "X1");
    EXPECT_EQ(Label("BonusCoinsText"), "20") << "written after the step";

    Frames(1);
    EXPECT_EQ(levelDone().multiB, 2);
    EXPECT_EQ(Sprite("MeterHandle"), "icon_blue");
    EXPECT_EQ(Sprite("MeterFill"), "fill_blue");
    EXPECT_EQ(Label("MultiPlyText"), "X2");
    EXPECT_EQ(Label("BonusOnDiplay"), "X2");

    // The target is 0 again: the meter glides back toward empty.
    const float before = meter().value();
    Frames(30);
    EXPECT_LT(meter().value(), before);
    EXPECT_GE(meter().value(), 0.0f);
}

TEST_F(LevelDoneTest, AtMostOneStepPerFrame) {
    Load();
    // 35 would be enough for three steps of 10, but one is taken and the remainder is dropped, so
    // the later frames find nothing left to step on.
    levelDone().bonusCount = 35;
    Frames(1);
    EXPECT_EQ(levelDone().multiB, 2);
    EXPECT_EQ(levelDone().bonusCount, 0);
    Frames(5);
    EXPECT_EQ(levelDone().multiB, 2);
}

TEST_F(LevelDoneTest, MeterFollowsKillsWithoutPassingThem) {
    Load();
    levelDone().bonusCount = 6;
    float last = meter().value();
    // With the count held at 6, the meter must never move back or go beyond it on any frame, not
    // merely end up close.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        EXPECT_GE(meter().value(), last);
        EXPECT_LE(meter().value(), 6.0f);
        last = meter().value();
    }
    EXPECT_NEAR(last, 6.0f, 0.01f);
}

TEST(SmoothDampTest, ReachesTargetWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, dt, startVelocity;
    };
    // Besides ordinary glides, the cases cover a time step far longer than the smoothing time, a
    // large starting velocity toward the target in both directions, a smoothing time of 0, and a
    // start already at the target.
    const Case cases[] = {
        {0, 10, 0.2f, 1 / 60.f, 0},  {0, 10, 0.01f, 0.5f, 0},  {10, 0, 0.3f, 1 / 30.f, 0},
        {0, 10, 0.2f, 1 / 60.f, 500}, {10, 0, 0.2f, 0.1f, -500}, {0, 10, 0.0f, 1 / 60.f, 0},
        {5, 5, 0.2f, 1 / 60.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " in " << c.smoothTime << " at " << c.dt
                                          << " with v " << c.startVelocity);
        float value = c.from, velocity = c.startVelocity;
        const float lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
        for (int i = 0; i < 600; ++i) {
            value = SmoothDamp(value, c.to, velocity, c.smoothTime, c.dt);
            // Checked after every step, since an overshoot that later settled would escape the
            // final comparison. A value that was not a number would fail here as well.
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
        }
        EXPECT_NEAR(value, c.to, 1e-3f);
    }
}

TEST(SmoothDampTest, KeepsVelocityBetweenCallsAndIgnoresZeroStep) {
    float v = 0;
    const float first = SmoothDamp(0, 10, v, 0.3f, 0.02f);
    EXPECT_GT(v, 0.0f);
    const float second = SmoothDamp(first, 10, v, 0.3f, 0.02f);
    // Both sides start from the same position, so the difference comes from the velocity alone: v
    // was carried over from the first call, while fresh starts at 0.
    float fresh = 0;
    EXPECT_GT(second - first, SmoothDamp(first, 10, fresh, 0.3f, 0.02f) - first)
        << "the kept velocity carries the value further than a standing start";
    const float keep = v;
    // A step of no duration returns the value as given and leaves the velocity alone, so a frame
    // with zero time does not disturb a glide.
    EXPECT_EQ(SmoothDamp(second, 10, v, 0.3f, 0.0f), second);
    EXPECT_EQ(v, keep);
}

TEST_F(LevelDoneTest, ClaimPaysTheMultiplierSurplus) {
    struct Case {
        int32_t tally, multiplier, factor, wallet, expectedWallet;
    };
    // The claim adds tally x (multiplier x factor - 1), because the tally itself was paid into the
    // wallet as it was earned. For the second case that is 50 x (3 x 2 - 1) = 250, taking the
    // wallet from 50 to 300. In the wrapping case, 2 x INT32_MAX is 2^32 - 2, which becomes -2 in
    // 32 bits.
    const Case cases[] = {
        {50, 3, 1, 50, 150},                 // plain claim adds 100
        {50, 3, 2, 50, 300},                 // claim after a video adds 250
        {50, 1, 1, 50, 50},                  // multiplier 1: the coins are already in the wallet
        {50, 1, 2, 50, 100},                 // multiplier 1 after a video: the tally once more
        {0, 4, 2, 10, 10},                   // a run with no coins
        {INT32_MAX, 3, 1, 0, -2},            // 2 x INT32_MAX wraps
        {1 << 20, 1 << 12, 2, 5, 5 - (1 << 20)},  // (2^13 - 1) x 2^20 = 2^33 - 2^20 wraps to -2^20
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tally " << c.tally << " x" << c.multiplier << " factor " << c.factor);
        // One scene serves every case, so each sets the wallet, all three copies of the tally and
        // both multiplying fields before claiming.
        UIManager::COINS = c.wallet;
        LevelDone::LEVELCOINS = c.tally;
        store().SetInt("LEVELCOINS", c.tally);
        LevelDone& done = levelDone();
        done.multiB = c.multiplier;
        done.beshu = c.factor;
        done.coins = c.tally;
        done.DoubleBonus();
        EXPECT_EQ(UIManager::COINS, c.expectedWallet);
        EXPECT_EQ(store().GetInt("COINS"), c.expectedWallet);
        // Every copy of the tally is cleared and the factor returns to 1, so a further claim has
        // no coins to multiply.
        EXPECT_EQ(LevelDone::LEVELCOINS, 0);
        EXPECT_EQ(store().GetInt("LEVELCOINS"), 0);
        EXPECT_EQ(done.coins, 0);
        EXPECT_EQ(done.beshu, 1);
    }
}

// Scenes wire buttons, toggles and tween completions to these by name.
TEST(MetaTypesTest, ComponentsRegisterTheMethodsScenesCall) {
    // No engine is created here; registration alone must make the types known.
    RegisterGameTypes();
    const std::pair<const char*, const char*> methods[] = {
        {"ClaimButton", "BtnOnClick"},   {"ClaimButton", "ToggleOnClick"},     {"GameLose", "LoseCoins"},
        {"CoinPanel", "CoinsAnimation"}, {"CoinPanel", "ResetSize"},           {"LevelDone", "DoubleBonus"},
        {"SoundButton", "SwitchSoundState"}, {"ShockButton", "SwitchShockState"},
    };
    for (const auto& [type, method] : methods) {
        const platform::TypeInfo* info = platform::TypeRegistry::Get().Find(type);
        // The fatal check stops the test before a missing type's null info is used on the next
        // line.
        ASSERT_NE(info, nullptr) << type;
        EXPECT_TRUE(info->methods.count(method)) << type << "." << method;
    }
}

}  // namespace
}  // namespace game

// The gameplay wrapper: haptics that obey the vibration switch, and rewarded videos whose action runs at
// most once per request, through the channel as on a phone (a recording host answers).
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "meta/ShockButton.h"
#include "meta/Tips.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "sdk/MineSDKManager.h"
#include "sdk/VesskSDKInterface.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Drives the MineSDKManager singleton and checks what reaches the haptics recorder, the log and
// the recording host. A reward request parks its action in one slot, VesskSDKInterface's
// OnRewardVideo, and a reply of type 7 takes it out again: "1" runs the action, "0" does not.
// Replies are queued by RecordingHost::Reply and take effect in the next frame, so each test calls
// Frames(1) before looking at results. The order of calls matters, since a later request
// overwrites the slot and an answer empties it.
class MineSDKManagerTest : public testing::GameFixture {
protected:
    // The cast is to a reference, so a fixture running with another haptics backend throws
    // std::bad_cast here instead of giving a null pointer.
    platform::RecordingHaptics& haptics() { return dynamic_cast<platform::RecordingHaptics&>(engine->haptics()); }
};

TEST_F(MineSDKManagerTest, ShockLogsAndVibratesOnlyWhenVibrationIsOn) {
    struct Case {
        HapticKind kind;
        const char* line;
    };
    const Case cases[] = {{HapticKind::Selection, "震动Selection"}, {HapticKind::Success, "震动Success"},
                          {HapticKind::Failure, "震动Failure"},     {HapticKind::HeavyImpact, "震动HeavyImpact"},
                          {HapticKind::None, "震动None"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The recorder belongs to the engine and lives through the whole loop, so it is cleared to
        // let each case see its own hits alone.
        haptics().Clear();
        {
            ShockButton::state = false;
            platform::LogCapture log;
            MineSDKManager::Instance().Shock(c.kind);
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_TRUE(haptics().Played().empty());
        }
        ShockButton::state = true;
        // A fresh capture, begun after the switch is on, so the count of one below covers a single
        // Shock call.
        platform::LogCapture log;
        MineSDKManager::Instance().Shock(c.kind);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Debug) << "one line per hit: not for a player's log";
        EXPECT_EQ(log.Lines()[0].text, c.line);
        // The whole vector is compared, so exactly one effect must have been played. None is no
        // exception: with vibration on, its number reaches the haptics too.
        EXPECT_EQ(haptics().Played(), std::vector<int>{static_cast<int>(c.kind)});
    }
}

TEST_F(MineSDKManagerTest, ARewardActionRunsOnceOnOneAndTheSlotEmptiesOnAnyAnswer) {
    sdkHost->videoAnswer = "";  // answers come when the test sends them
    int first = 0, second = 0;
    MineSDKManager::Instance().ShowReward([&] { ++first; });
    MineSDKManager::Instance().ShowReward([&] { ++second; });  // before any answer: replaces the first
    // Replacing the action does not suppress the request: both calls reach the host, although one
    // action is left waiting.
    EXPECT_EQ(sdkHost->Count(SendAndroid::ShowRewardedVideo), 2);
    EXPECT_TRUE(MineSDKManager::Instance().RewardPending());
    // Both answers are queued before the frame runs. The first takes the action out of the slot
    // and the second finds it empty, so second ends at 1, not 2.
    testing::RecordingHost::Reply(7, "1");
    testing::RecordingHost::Reply(7, "1");  // a repeated answer
    Frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The counter follows rewarded answers, not requests: two requests and two "1" replies add
    // one.
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);
    EXPECT_FALSE(MineSDKManager::Instance().RewardPending());
    EXPECT_FALSE(VesskSDKInterface::Instance().OnRewardVideo) << "the slot is emptied by the answer";

    // A failed video pays nothing and still ends the request.
    MineSDKManager::Instance().ShowReward([&] { ++first; });
    testing::RecordingHost::Reply(7, "0");
    // The "0" before it has already emptied the slot, so this "1" has no action left to run and
    // first stays 0.
    testing::RecordingHost::Reply(7, "1");
    Frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(VesskSDKInterface::Instance().OnRewardVideo);

    // No action at all: a "1" does nothing and raises nothing.
    MineSDKManager::Instance().ShowReward(nullptr);
    testing::RecordingHost::Reply(7, "1");
    Frames(1);
    // Still 1 from the first part of the test: an answer without an action is not counted as a
    // watched advert either.
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);

    // Taken back: the answer finds nothing.
    MineSDKManager::Instance().ShowReward([&] { ++first; });
    // Cancelling drops the waiting action, so even a paying answer that arrives afterwards changes
    // nothing.
    MineSDKManager::Instance().CancelReward();
    testing::RecordingHost::Reply(7, "1");
    Frames(1);
    EXPECT_EQ(first, 0);
}

TEST_F(MineSDKManagerTest, WithoutAVideoReadyTheTipShowsAndNothingIsAskedFor) {
    platform::GameObject* holder = engine->scene().CreateObject("Tips");
    platform::GameObject* panel = engine->scene().CreateObject("TipsPanel");
    panel->SetActive(false);
    Tips* tips = holder->AddComponent<Tips>();
    // The panel starts hidden and is wired in by hand, so finding it active later shows that the
    // request itself raised the tip.
    tips->tips = panel;
    sdkHost->flags["getVideoFlag"] = false;
    int rewarded = 0;
    platform::LogCapture log;
    MineSDKManager::Instance().ShowReward([&] { ++rewarded; });
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(log.Count(platform::LogLevel::Info), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "暂无广告提示"));
    EXPECT_EQ(sdkHost->Count(SendAndroid::ShowRewardedVideo), 0);
    // No action was stored when the request was refused, so even a paying answer leaves rewarded
    // at 0.
    testing::RecordingHost::Reply(7, "1");  // a stale answer
    Frames(1);
    EXPECT_EQ(rewarded, 0);
}

TEST_F(MineSDKManagerTest, AHiddenVideoIsAskedForOnlyWhenReadyButTheLineIsAlwaysWritten) {
    for (const bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        sdkHost->Clear();
        sdkHost->flags["getHiddenVideoFlag"] = ready;
        // With no automatic answer the handler is still waiting when it is examined below. The
        // reply is then sent by hand.
        sdkHost->videoAnswer = "";
        int watched = 0, otherwise = 0;
        platform::LogCapture log;
        MineSDKManager::Instance().ShowHiddenVideo([&] { ++watched; }, [&] { ++otherwise; });
        EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "特殊激励视频播放"));
        EXPECT_EQ(sdkHost->Count(SendAndroid::showHiddenVideo), ready ? 1 : 0);
        EXPECT_TRUE(VesskSDKInterface::Instance().OnRewardVideo) << "the handler waits either way";
        // In the round with ready false no request went out, yet this "0" still runs the second
        // callback, because the handler was installed before or regardless of the readiness check.
        testing::RecordingHost::Reply(7, "0");
        Frames(1);
        EXPECT_EQ(watched, 0);
        EXPECT_EQ(otherwise, 1);
    }
}

}  // namespace
}  // namespace game

// The gameplay wrapper's haptics, which obey the vibration switch, and the advert count of videos.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "meta/ShockButton.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "sdk/MineSDKManager.h"
#include "support/GameFixture.h"

namespace game {
namespace {

class MineSDKManagerTest : public testing::GameFixture {
protected:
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
        haptics().Clear();
        {
            ShockButton::state = false;
            platform::LogCapture log;
            MineSDKManager::Instance().Shock(c.kind);
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_TRUE(haptics().Played().empty());
        }
        ShockButton::state = true;
        platform::LogCapture log;
        MineSDKManager::Instance().Shock(c.kind);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Debug) << "one line per hit: not for a player's log";
        EXPECT_EQ(log.Lines()[0].text, c.line);
        EXPECT_EQ(haptics().Played(), std::vector<int>{static_cast<int>(c.kind)});
    }
}

TEST_F(MineSDKManagerTest, VideosCountAsWatchedWhenTheirActionRuns) {
    int rewarded = 0;
    MineSDKManager::Instance().ShowReward([&] { ++rewarded; });
    MineSDKManager::Instance().ShowHiddenVideo([&] { ++rewarded; });
    MineSDKManager::Instance().ShowReward(nullptr);
    EXPECT_EQ(rewarded, 2);
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 2);
    EXPECT_EQ(MineSDKManager::Instance().requests().size(), 3u);
}

}  // namespace
}  // namespace game

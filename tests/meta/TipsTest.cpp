// The "no advert" notice of the shipped game scene: two seconds per Show, restarted by another Show,
// hidden by the first frame that uses its time up, and left alone when shown some other way.
#include <gtest/gtest.h>

#include "core/ProgressStore.h"
#include "meta/Tips.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "support/GameFixture.h"

namespace game {
namespace {

class TipsTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadGame();
        tips = Tips::Instance.Get();
        ASSERT_NE(tips, nullptr) << "the game scene registers its notice";
        panel = tips->tips.Get();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->name, "TipsPanel");
        ASSERT_FALSE(panel->activeSelf()) << "hidden until shown";
    }
    // Frame times that add up exactly, so the threshold (the frame that brings the timer to 0) is exact.
    void Quarters(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(0.25f);
    }
    Tips* tips = nullptr;
    platform::GameObject* panel = nullptr;
};

TEST_F(TipsTest, TwoShowsOneAndAHalfSecondsApartKeepTheNoticeUpThreeAndAHalfSeconds) {
    tips->Show();
    EXPECT_TRUE(panel->activeSelf());
    Quarters(6);
    ASSERT_TRUE(panel->activeSelf());
    tips->Show();  // restarts the two seconds
    for (int i = 1; i <= 7; ++i) {
        Quarters(1);
        ASSERT_TRUE(panel->activeSelf()) << "at " << 1.5f + 0.25f * i << " s";
    }
    Quarters(1);  // 3.5 s: the timer reaches exactly 0
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TipsTest, OneLongFrameHidesTheNoticeOnTheFirstFrameAfterShow) {
    struct Case {
        float frame;
        bool visible;
    };
    const Case cases[] = {{2.5f, false}, {2.0f, false}, {1.75f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        tips->Show();
        engine->RunFrame(c.frame);
        EXPECT_EQ(panel->activeSelf(), c.visible);
        Seconds(2.1f);
        ASSERT_FALSE(panel->activeSelf());
    }
}

TEST_F(TipsTest, ANoticeShownAnotherWayStays) {
    panel->SetActive(true);
    Seconds(5.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LE(tips->tipsTimer, 0.0f);
}

// The scene's wiring end to end: an advert upgrade pressed on the menu with no video ready shows the
// notice, pays nothing and asks the host for no video.
TEST_F(TipsTest, AnAdvertUpgradeWithNoVideoReadyShowsTheNoticeForTwoSeconds) {
    sdkHost->flags["getVideoFlag"] = false;
    const int32_t level = ProgressStore::GetBulletsLevel();
    platform::LogCapture log;
    Press("BulletAdBtn");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "暂无广告提示"));
    EXPECT_EQ(sdkHost->Count(SendAndroid::ShowRewardedVideo), 0);
    Seconds(2.1f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(ProgressStore::GetBulletsLevel(), level);
}

}  // namespace
}  // namespace game

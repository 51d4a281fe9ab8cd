// Frame pacing of the interactive window: a swap that waits is trusted, one that returns at once is not.
#include <gtest/gtest.h>

#include "platform/sdl/WindowFramePacer.h"

namespace platform::sdl {
namespace {

TEST(WindowFramePacerTest, WithoutVsyncTheRestOfThePeriodIsSlept) {
    WindowFramePacer p(false, 60);
    EXPECT_TRUE(p.limiting());
    EXPECT_NEAR(p.AfterFrame(0.004), 1.0 / 60.0 - 0.004, 1e-9);
    EXPECT_EQ(p.AfterFrame(0.030), 0.0) << "a slow frame is not made slower";
}

TEST(WindowFramePacerTest, VsyncThatDoesNotWaitIsDistrustedAfterARunOfFastFrames) {
    WindowFramePacer p(true, 60);
    for (int i = 0; i < WindowFramePacer::kFastFramesToDistrust - 1; ++i) EXPECT_EQ(p.AfterFrame(0.001), 0.0);
    EXPECT_EQ(p.AfterFrame(0.016), 0.0);  // one real wait resets the count
    for (int i = 0; i < WindowFramePacer::kFastFramesToDistrust - 1; ++i) p.AfterFrame(0.001);
    EXPECT_FALSE(p.limiting());
    p.AfterFrame(0.001);
    EXPECT_TRUE(p.limiting());
    EXPECT_GT(p.AfterFrame(0.001), 0.015);
}

TEST(WindowFramePacerTest, WorkingVsyncIsLeftAlone) {
    WindowFramePacer p(true, 144);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(p.AfterFrame(1.0 / 144.0), 0.0);
    EXPECT_FALSE(p.limiting());
    EXPECT_DOUBLE_EQ(WindowFramePacer(false, 0).period(), 1.0 / 60.0) << "a display that reports no rate";
}

}  // namespace
}  // namespace platform::sdl

#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

TEST(HapticsTest, RecordingKeepsEveryKindInOrderUntilCleared) {
    RecordingHaptics recording;
    Haptics& haptics = recording;
    for (int kind : {3, 0, 7, 3}) haptics.Play(kind);
    EXPECT_EQ(recording.Played(), (std::vector<int>{3, 0, 7, 3}));
    recording.Clear();
    EXPECT_TRUE(recording.Played().empty());

    std::unique_ptr<Haptics> none = std::make_unique<NullHaptics>();
    none->Play(5);  // a device without a motor simply ignores feedback
}

}  // namespace
}  // namespace platform

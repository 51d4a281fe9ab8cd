// The coin counter's pulse: overlapping pulses all end at scale 1.
#include <gtest/gtest.h>

#include "meta/CoinPanel.h"
#include "meta/RewardScene.h"
#include "platform/scene/Transform.h"

namespace game {
namespace {

using testing::RewardSceneFixture;

TEST_F(RewardSceneFixture, CoinPulseGrowsThenEndsAtScaleOne) {
    Load();
    auto* panel = Find("Pulse")->GetComponent<CoinPanel>();
    const platform::Transform& counter = Find("CoinCounter")->transform();

    panel->CoinsAnimation();
    Frames(6);
    EXPECT_GT(counter.localScale().x, 1.0f);
    EXPECT_LE(counter.localScale().x, 1.5f);

    // A burst of kills: pulses overlap and none is cancelled.
    panel->CoinsAnimation();
    Frames(2);
    panel->CoinsAnimation();
    Seconds(1.0f);
    EXPECT_EQ(counter.localScale(), glm::vec3(1.0f));
}

TEST_F(RewardSceneFixture, CoinPulseEndingAfterReloadDoesNothing) {
    Load();
    Find("Pulse")->GetComponent<CoinPanel>()->CoinsAnimation();
    Frames(2);
    engine->scenes().LoadScene(0);
    Seconds(0.5f);
    EXPECT_EQ(Find("CoinCounter")->transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace game

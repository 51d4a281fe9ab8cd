// Where the game shows a banner and an interstitial on a switch-on: the shop's panel, so each visit of the
// shop (a break between levels with no advert of its own) asks for both, the banner first.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "support/GameFixture.h"

namespace game {
namespace {

using Request = testing::RecordingHost::Request;

class BannerAndIntersTest : public testing::GameFixture {
protected:
    // The banner and interstitial requests since the last Clear, in order.
    std::vector<Request> Adverts() const {
        std::vector<Request> out;
        for (const Request& r : sdkHost->requests)
            if (r.code == SendAndroid::BannerAD || r.code == SendAndroid::ShowInterVideo) out.push_back(r);
        return out;
    }
    void EnterShop() {
        Press("ShopButton");
        Frames(2);
        ASSERT_EQ(engine->scenes().activeName(), "Shop");
    }
    const std::vector<Request> kPair{{SendAndroid::BannerAD, "0"}, {SendAndroid::ShowInterVideo, ""}};
};

TEST_F(BannerAndIntersTest, EveryVisitOfTheShopAndEverySwitchOnOfItsPanelAsksForABannerThenAnInterstitial) {
    LoadGame();
    sdkHost->Clear();
    EnterShop();
    EXPECT_EQ(Adverts(), kPair);

    platform::GameObject* panel = Find("ShopPanel");
    ASSERT_NE(panel, nullptr);
    sdkHost->Clear();
    panel->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Adverts().empty()) << "switching off asks for nothing";
    panel->SetActive(true);
    EXPECT_EQ(Adverts(), kPair);

    Press("BackButton");
    Frames(2);
    ASSERT_EQ(engine->scenes().activeName(), "Game");
    sdkHost->Clear();
    EnterShop();
    EXPECT_EQ(Adverts(), kPair) << "the second visit as the first";
}

}  // namespace
}  // namespace game

// The desktop's rewarded video: the local host announces it, ADManager switches the player on, and the
// player's countdown in game time decides the answer the game's reward action gets through the real
// receiver: "1" exactly when the countdown ends, "0" when it is closed early or vanishes with its scene.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameEvents.h"
#include "platform/data/AssetLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "sdk/MineSDKManager.h"
#include "sdk/desktop/LocalHost.h"
#include "sdk/desktop/VideoAdPlayer.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Plays a two-second video in a small scene and follows the reward from request to answer. Ask()
// stores an action and sends the request to LocalHost, which announces the video on a later tick.
// ADManager then activates the Video object, and VideoAdPlayer counts down and reports the result
// back to the host. Time moves only through Step(), so ADManager must have had its first frame
// before anything is asked for, and each expected value follows from the number of half-second
// frames run.
constexpr const char* kVideoScene = R"({"objects": [
  {"name": "Adverts", "components": [{"type": "ADManager", "video": "@Video"}]},
  {"name": "Video", "id": "Video", "active": false,
   "components": [{"type": "VideoAdPlayer", "seconds": 2, "countdownText": "@Countdown"}],
   "children": [{"name": "Countdown", "id": "Countdown", "components": [{"type": "Text", "text": "?"}]}]}
]})";

class VideoAdPlayerTest : public testing::GameFixture {
protected:
    static constexpr float kStep = 0.5f;  // exact in binary: the countdown's end falls on a frame

    // The base set-up comes first because it creates the engine used here. The scene is loaded
    // after the channel is swapped, so its components start with LocalHost already in place.
    void SetUp() override {
        GameFixture::SetUp();
        auto h = std::make_unique<LocalHost>();
        // The raw pointer is taken before the move, since h is empty afterwards. The interface
        // owns the host from then on.
        host = h.get();
        VesskSDKInterface::Install(std::make_unique<SDKInterfaceAndroid>(std::move(h)));
        sdkHost = nullptr;
        ASSERT_NE(engine->assets().AddDocument("scenes/video.json", kVideoScene), nullptr) << engine->assets().lastError();
        engine->scenes().SetBuildList({{"Video", "scenes/video.json"}});
        ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError();
        Step();  // ADManager starts listening
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kStep);
    }
    // The argument true includes inactive objects, which is needed because the player's object is
    // inactive before and after a video.
    VideoAdPlayer* player() { return engine->scene().FindObjectOfType<VideoAdPlayer>(true); }
    // Relies on Find() skipping inactive objects: the Video object exists throughout but counts as
    // shown only while active.
    bool shown() { return Find("Video") != nullptr; }
    std::string countdown() { return player()->countdownText.Get()->text; }
    void Ask() {
        MineSDKManager::Instance().ShowReward([this] { ++rewards; });
    }

    LocalHost* host = nullptr;
    int rewards = 0;
};

TEST_F(VideoAdPlayerTest, TheRewardComesExactlyWhenTheCountdownEnds) {
    Ask();
    EXPECT_FALSE(shown()) << "the host shows it at the next tick";
    Step();
    ASSERT_TRUE(shown());
    EXPECT_TRUE(host->videoPlaying());
    // The label is the remaining time rounded up, so 1.5 reads "2" and 0.5 reads "1", and "0" is
    // not seen while the video is showing.
    const char* labels[] = {"2", "2", "1", "1"};  // 2.0, 1.5, 1.0, 0.5 seconds left
    for (const char* label : labels) {
        SCOPED_TRACE(player()->remaining());
        EXPECT_EQ(countdown(), label);
        EXPECT_EQ(rewards, 0);
        EXPECT_TRUE(shown());
        // The fourth pass takes the last 0.5 s to zero, so the checks after the loop look at that
        // very frame.
        Step();
    }
    EXPECT_EQ(rewards, 1) << "answered in the frame the countdown reached zero";
    EXPECT_FALSE(shown());
    EXPECT_FALSE(host->videoPlaying());
    EXPECT_FALSE(MineSDKManager::Instance().RewardPending());
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);
    testing::RecordingHost::Reply(7, "1");  // a stray late answer
    Step(2);
    EXPECT_EQ(rewards, 1);
}

TEST_F(VideoAdPlayerTest, ClosingItEarlyAnswersZeroAndTheNextVideoStartsAfresh) {
    Ask();
    // The first frame shows the video at 2.0 s and the second brings it to 1.5 s, so it is closed
    // with time still left.
    Step(2);
    ASSERT_TRUE(shown());
    // Closing hides the player at once, while the "0" travels as a host message and is checked
    // after the next frame.
    player()->Close();
    EXPECT_FALSE(shown());
    Step();
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(MineSDKManager::Instance().RewardPending()) << "the request was answered";
    EXPECT_FALSE(host->videoPlaying());
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 0);

    Ask();
    Step();
    ASSERT_TRUE(shown());
    EXPECT_EQ(player()->remaining(), 2.0f) << "a new video runs its whole length";
    // Four frames of 0.5 s use up exactly the 2.0 s, so the reward is due in the last of them.
    Step(4);
    EXPECT_EQ(rewards, 1);
}

TEST_F(VideoAdPlayerTest, AVideoThatVanishesWithItsSceneAnswersZero) {
    Ask();
    Step();
    ASSERT_TRUE(shown());
    // Reloading the same scene destroys the player in mid-countdown, and that has to produce the
    // answer, as nobody calls Close().
    ASSERT_TRUE(engine->scenes().LoadNow(0));
    Step();
    EXPECT_FALSE(shown()) << "the new scene's player waits for its own announcement";
    EXPECT_FALSE(host->videoPlaying());
    EXPECT_FALSE(MineSDKManager::Instance().RewardPending());
    // Six frames are 3 s, longer than the whole video, so a countdown that had survived the reload
    // would have paid by now.
    Step(6);
    EXPECT_EQ(rewards, 0);
}

TEST_F(VideoAdPlayerTest, ASecondRequestWhileAVideoPlaysIsAnsweredByItsEnd) {
    int first = 0;
    MineSDKManager::Instance().ShowReward([&] { ++first; });
    Step(2);
    // Asked with 1.5 s left. The next frame leaves 1.0 s, which shows that the request neither
    // restarted nor lengthened the video.
    MineSDKManager::Instance().ShowReward([this] { ++rewards; });
    Step();
    EXPECT_EQ(player()->remaining(), 1.0f) << "the playing video carries on";
    Step(2);
    EXPECT_FALSE(shown());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(first, 0) << "only the latest request's action waits in the slot";
    // Two requests shared one video and one answer, so a single watched advert is counted.
    EXPECT_EQ(GameEvents::Get("adverts_watched"), 1);
}

}  // namespace
}  // namespace game

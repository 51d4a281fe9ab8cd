// The scene's player of named sounds: one player per entry, mute flags, unknown names, and which player
// is the instance across scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/Audio_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// Tests address entries by position: 0 is the first Bonus, 1 Crowd, 2 Theme and 3 the second
// Bonus, so a new entry belongs at the end. Sounds start out muted, and LateAudio adds a second
// manager that must not become the instance.
constexpr const char* kAudioScene = R"({"objects": [
  {"name": "Audio", "components": [{"type": "Audio_Manager", "soundMute": true, "sounds": [
    {"name": "Bonus", "audioType": "Music", "Clip": "bonus_a", "volume": 0.5, "pitch": 1.5},
    {"name": "Crowd", "audioType": "Sound", "Clip": "crowd"},
    {"name": "Theme", "audioType": "Sound", "Clip": "theme", "loop": true, "playOnStart": true},
    {"name": "Bonus", "audioType": "Music", "Clip": "bonus_b"}]}]},
  {"name": "LateAudio", "components": [{"type": "Audio_Manager"}]}
]})";

class AudioManagerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(engine->assets().AddDocument("scenes/audio.json", kAudioScene), nullptr)
            << engine->assets().lastError();
        engine->scenes().SetBuildList({{"Game", "scenes/audio.json"}});
        // The clips are registered before the load because Theme plays as soon as the scene
        // starts. Two seconds leave them still sounding when a test asks.
        engine->audio().RegisterClip("bonus_a", platform::AudioClip::Silent("bonus_a", 2.0f));
        engine->audio().RegisterClip("bonus_b", platform::AudioClip::Silent("bonus_b", 2.0f));
        engine->audio().RegisterClip("crowd", platform::AudioClip::Silent("crowd", 2.0f));
        engine->audio().RegisterClip("theme", platform::AudioClip::Silent("theme", 2.0f));
        ASSERT_TRUE(engine->scenes().LoadNow(0)) << engine->scenes().fatalError();
        // The components start in the first frame after the load; until then the players cannot be
        // relied on.
        Frames(1);
    }
    // Reads the static on each call, so after a reload it gives the new scene's manager and not
    // the old one.
    Audio_Manager& audio() { return *Audio_Manager::instance.Get(); }
    platform::AudioSource* Source(size_t entry) { return audio().sounds.at(entry).Source.Get(); }
    int VoicesOf(const std::string& clip) {
        int n = 0;
        for (const auto& v : engine->audio().voices()) n += v.clipName == clip;
        return n;
    }
};

TEST_F(AudioManagerTest, FirstManagerOfTheSceneIsTheInstanceAndEveryEntryGetsItsPlayer) {
    ASSERT_TRUE(Audio_Manager::instance);
    EXPECT_EQ(audio().gameObject()->name, "Audio");
    for (size_t i = 0; i < audio().sounds.size(); ++i) {
        platform::AudioSource* s = Source(i);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->gameObject(), audio().gameObject());
        EXPECT_EQ(s->clip, audio().sounds[i].Clip);
        EXPECT_EQ(s->loop, audio().sounds[i].loop);
    }
    // 0.5 and 1.5 have exact float values, so plain equality is enough.
    EXPECT_EQ(Source(0)->volume, 0.5f);
    EXPECT_EQ(Source(0)->pitch, 1.5f);
}

TEST_F(AudioManagerTest, PlayOnStartIgnoresTheMuteFlagButPlayDoesNot) {
    EXPECT_TRUE(Source(2)->isPlaying()) << "Sound-type entry started although soundMute is set";
    audio().play("Crowd");
    EXPECT_FALSE(Source(1)->isPlaying());
    // Swapping the two flags shows that each silences its own type only: Crowd, a Sound, now
    // plays, while Bonus, a Music entry, does not.
    audio().soundMute = false;
    audio().musicMute = true;
    audio().play("Crowd");
    EXPECT_TRUE(Source(1)->isPlaying());
    audio().play("Bonus");
    EXPECT_FALSE(Source(0)->isPlaying());
}

TEST_F(AudioManagerTest, PlayingAgainRestartsRatherThanLayers) {
    audio().play("Bonus");
    Frames(20);
    // Makes sure playback has moved on; otherwise the zero expected after the second play would
    // prove nothing.
    ASSERT_GT(Source(0)->time(), 0.1f);
    audio().play("Bonus");
    EXPECT_EQ(Source(0)->time(), 0.0f);
    // A restart leaves one voice, while layering would leave two of the same clip.
    EXPECT_EQ(VoicesOf("bonus_a"), 1);
}

TEST_F(AudioManagerTest, DuplicateNamesUseOnlyTheFirstEntry) {
    audio().play("Bonus");
    EXPECT_TRUE(Source(0)->isPlaying());
    EXPECT_FALSE(Source(3)->isPlaying());
    // Started directly on its source, because play("Bonus") reaches only entry 0. The stop by name
    // must then leave this one running.
    Source(3)->Play();
    audio().stop("Bonus");
    EXPECT_FALSE(Source(0)->isPlaying());
    EXPECT_TRUE(Source(3)->isPlaying());
}

TEST_F(AudioManagerTest, UnknownNamesPlaySilentlyAndStopReportsThem) {
    platform::LogCapture log;
    // Theme is already sounding, so the test compares with the count before the calls and not with
    // zero.
    const size_t voices = engine->audio().voices().size();
    audio().play("bonus");  // names are case-sensitive
    audio().play("Nope");
    EXPECT_EQ(engine->audio().voices().size(), voices);
    // Checked before the stop below, so the single line found afterwards can only come from stop.
    EXPECT_TRUE(log.Lines().empty());
    audio().stop("Nope");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Sound with name Nope doesn't exist!");
}

TEST_F(AudioManagerTest, NextScenesPlayerTakesOverAfterAReload) {
    platform::Handle<Audio_Manager> first = Audio_Manager::instance;
    engine->scenes().LoadScene(0);
    Frames(2);  // the switch at the end of the first, the new scene's start in the second
    // A handle turns false once its object is destroyed, which shows that the old manager went
    // away with its scene.
    EXPECT_FALSE(first);
    ASSERT_TRUE(Audio_Manager::instance);
    EXPECT_EQ(audio().gameObject()->name, "Audio");
    ASSERT_NE(Source(2), nullptr);
    EXPECT_TRUE(Source(2)->isPlaying());
    audio().musicMute = false;
    // Playing by name shows that the new manager works with its own sources, beyond merely being
    // the instance.
    audio().play("Bonus");
    EXPECT_TRUE(Source(0)->isPlaying());
}

}  // namespace
}  // namespace game

// The audio model through the engine: players restart rather than layer, pitch scales playback time,
// clips end or loop, the master volume reaches the device, and missing clips play as silence.
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/AssetLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"

namespace platform {
namespace {

// Drives audio players inside a real engine and checks each result from two sides: the live voices
// held by the audio system, and the starts and stops recorded by the null device. Clips are
// registered first, then a player is made on a scene object, and time moves only when a test runs
// frames, 0.1 s each by default. Play and Stop take effect at once, while a field changed during
// playback waits for the next frame. The closing test uses the audio system without an engine.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        RegisterAudioTypes();
        // 44100 samples last exactly one second, as the first test asserts, so a playback time can
        // be read as a share of the clip.
        engine.audio().RegisterClip("EnemyDead", AudioClip::FromSamples("EnemyDead", std::vector<float>(44100, 0.1f)));
        engine.audio().RegisterClip("Theme", AudioClip::Silent("Theme", 2.0f));
    }
    // Throws std::bad_cast if the engine's device isn't the recording one.
    NullAudioDevice& device() { return dynamic_cast<NullAudioDevice&>(engine.audio().device()); }
    // Each call makes a new object that the scene owns. The returned pointer is good only until
    // that object is destroyed.
    AudioSource* MakeSource(const std::string& clip) {
        auto* s = engine.scene().CreateObject("Audio_" + clip)->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
    Engine engine;
};

TEST_F(AudioTest, PlayingAgainRestartsTheSameVoiceInsteadOfLayering) {
    AudioSource* s = MakeSource("EnemyDead");
    ASSERT_EQ(engine.audio().FindClip("EnemyDead")->duration, 1.0f);
    s->Play();
    Frames(3);
    // Three frames of 0.1 s; the tolerance absorbs the rounding of repeated float additions.
    EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(engine.audio().voices().size(), 1u);
    // The device sees a restart as a stop followed by a new start: two starts and one stop, with a
    // single voice left.
    ASSERT_EQ(device().Played().size(), 2u);
    EXPECT_EQ(device().Played()[1].clip, "EnemyDead");
    EXPECT_EQ(device().Stopped().size(), 1u) << "the first voice was cut, not left running";

    // One-shots do layer: they are separate voices.
    s->PlayOneShot("EnemyDead", 0.5f);
    s->PlayOneShot("EnemyDead", 0.5f);
    // The player's own voice plus two one-shots.
    EXPECT_EQ(engine.audio().voices().size(), 3u);
    EXPECT_TRUE(device().Played().back().oneShot);
    EXPECT_FLOAT_EQ(device().Played().back().volume, 0.5f);
}

TEST_F(AudioTest, PitchScalesPlaybackAndClipsEndOrLoop) {
    struct Case {
        const char* clip;
        float pitch;
        bool loop;
        int frames;
        bool playing;
        float time;
    };
    // Time advances by frames * 0.1 * pitch. Pitch 2 for 5 frames covers the full second, so the
    // clip ends and its time reads 0. The looping two-second Theme reaches 2.5 s and wraps to 0.5.
    // At pitch 1 the end is tested with 11 frames, since ten additions of 0.1 may not land exactly
    // on 1.
    const Case cases[] = {
        {"EnemyDead", 1.0f, false, 5, true, 0.5f},   {"EnemyDead", 2.0f, false, 3, true, 0.6f},
        {"EnemyDead", 2.0f, false, 5, false, 0.0f},  {"EnemyDead", 1.0f, false, 11, false, 0.0f},
        {"Theme", 1.0f, true, 25, true, 0.5f},        {"Theme", 0.5f, false, 30, true, 1.5f},
        {"EnemyDead", 0.0f, false, 20, true, 0.0f},  // pitch 0 holds the sound in place
    };
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(c.clip);
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        Frames(c.frames);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.clip << " pitch " << c.pitch << " frames " << c.frames;
        EXPECT_NEAR(s->time(), c.time, 1e-3f) << c.clip << " pitch " << c.pitch << " frames " << c.frames;
        // Removes the player before the next case, including those still playing, so the final
        // check can expect no voices at all.
        engine.scene().Destroy(s->gameObject());
    }
    // Gives the destruction a frame to take effect before the voices are counted.
    Frames(1);
    EXPECT_TRUE(engine.audio().voices().empty()) << "destroyed players take their voices with them";
}

TEST_F(AudioTest, MasterVolumeAndPlayerSettingsAreRecordedAtEachStart) {
    AudioSource* s = MakeSource("Theme");
    s->volume = 0.7f;
    s->pitch = 1.25f;
    s->loop = true;
    s->Play();
    // The master volume is noted at each start, so the first record keeps 1 and only the second
    // shows 0.
    engine.audio().SetMasterVolume(0);  // the sound toggle switched off
    s->Play();
    // Out of range on purpose: 3 is cut to 1.
    engine.audio().SetMasterVolume(3);
    EXPECT_EQ(engine.audio().masterVolume(), 1.0f);
    s->mute = true;
    s->volume = 9;
    s->Play();

    const auto& played = device().Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "Theme");
    EXPECT_FLOAT_EQ(played[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.25f);
    EXPECT_TRUE(played[0].loop);
    EXPECT_FLOAT_EQ(played[0].masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(played[1].masterVolume, 0.0f);
    EXPECT_TRUE(played[2].mute);
    EXPECT_FLOAT_EQ(played[2].volume, 1.0f) << "volume is clamped to 0..1";
    // Muting leaves the recorded volume at 1 and acts on the gain alone, even with a full master
    // volume.
    EXPECT_EQ(engine.audio().FindVoice(s->voice())->Gain(1.0f), 0.0f) << "muted plays, silently";

    // Changes while playing reach the voice on the next tick.
    s->mute = false;
    s->volume = 0.25f;
    Frames(1);
    // Gain multiplies the voice's volume by the master volume passed in: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(engine.audio().FindVoice(s->voice())->Gain(0.5f), 0.125f);
}

TEST_F(AudioTest, AMissingClipPlaysHalfASecondOfSilenceAndSaysSoOnce) {
    // Opened before the first Play, or the one message about the clip would be missed.
    LogCapture log;
    AudioSource* s = MakeSource("NoSuchSound");
    s->Play();
    s->Play();
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // A voice exists even without a clip, which lets the player count as playing for a while.
    EXPECT_EQ(engine.audio().FindVoice(s->voice())->clip, nullptr);
    // 0.4 s is still within the half second; two more frames make 0.6 s and end it.
    Frames(4);
    EXPECT_TRUE(s->isPlaying());
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, InactivePlayersDoNotPlayAndStopWhenSwitchedOff) {
    AudioSource* s = MakeSource("Theme");
    // Play on a disabled player is ignored and never reaches the device.
    s->SetEnabled(false);
    {
        LogCapture log;
        s->Play();
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(device().Played().empty());
    }
    s->SetEnabled(true);
    s->Play();
    // No frame is run afterwards: switching the object off drops the voice immediately.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(engine.audio().voices().empty());

    s->playOnAwake = true;  // plays whenever it becomes active
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Stop();  // twice is harmless
}

TEST_F(AudioTest, PlayersFromDataStartOnAwakeAndCanBeCalledByName) {
    const TemplateDoc* doc = engine.assets().AddDocument("scenes/audio.json", R"({"objects": [
      {"name": "Audio_Manager", "components": [
        {"type": "AudioSource", "clip": "Theme", "volume": 0.4, "loop": true, "playOnAwake": true},
        {"type": "AudioSource", "clip": "EnemyDead", "pitch": 1.5, "mute": true}]}]})");
    ASSERT_NE(doc, nullptr) << engine.assets().lastError();
    ASSERT_TRUE(engine.assets().BuildScene(*doc, engine.scene()));
    // Building the scene is enough to start the first player. The second has no playOnAwake and
    // waits for the call below.
    ASSERT_EQ(device().Played().size(), 1u);
    EXPECT_EQ(device().Played()[0].clip, "Theme");
    EXPECT_FLOAT_EQ(device().Played()[0].volume, 0.4f);

    GameObject* go = engine.scene().Find("Audio_Manager");
    // Components keep their order from the data, so index 1 is the EnemyDead player.
    Component* second = go->components()[1].get();
    // Call finds the method by its name at run time and returns false when it can't, so the result
    // is asserted.
    ASSERT_TRUE(second->type()->Call(second, "Play"));
    EXPECT_TRUE(static_cast<AudioSource*>(second)->isPlaying());
    EXPECT_TRUE(device().Played()[1].mute);
    ASSERT_TRUE(second->type()->Call(second, "Stop"));
    EXPECT_FALSE(static_cast<AudioSource*>(second)->isPlaying());
}

TEST(AudioSystemTest, StandsAloneWithAnyDevice) {
    AudioSystem audio(nullptr);  // no device given: the null one
    audio.RegisterClip("Bonus", AudioClip::Silent("", 0.2f));
    EXPECT_EQ(audio.FindClip("Bonus")->name, "Bonus");
    EXPECT_EQ(audio.FindClip("Other"), nullptr);
    // Both arguments are out of range: volume 2 is cut to 1 and pitch -1 is raised to 0.
    const uint32_t v = audio.PlayOneShot("Bonus", 2.0f, -1.0f);
    EXPECT_FLOAT_EQ(audio.FindVoice(v)->volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.FindVoice(v)->pitch, 0.0f);
    audio.StopAll();
    EXPECT_TRUE(audio.voices().empty());
    // StopAll reports each voice to the device, here the single id that PlayOneShot returned.
    EXPECT_EQ(dynamic_cast<NullAudioDevice&>(audio.device()).Stopped(), std::vector<uint32_t>{v});
}

}  // namespace
}  // namespace platform

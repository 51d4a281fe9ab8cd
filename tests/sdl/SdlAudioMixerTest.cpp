// The mixer of the desktop sound output, fed from a real AudioSystem: levels, pitch by resampling,
// loops, clips that end, voices that are stopped, and the two threads meeting in it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipSynth.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlAudioMixer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform::sdl {
namespace {

// Drives the mixer from a real audio system whose own output is a null device, then inspects the
// rendered samples. Voices are started, stopped or changed in the audio system, Sync carries that
// state to the mixer, and Mix renders interleaved frames, so a change is heard only after the next
// Sync. The clips have simple known shapes, which lets a sample's value reveal the clip position
// or the volume. The last two tests run Mix on another thread, first directly and then from SDL's
// callback.
class SdlAudioMixerTest : public ::testing::Test {
protected:
    SdlAudioMixerTest() : audio(std::make_unique<NullAudioDevice>()) {
        std::vector<float> ramp(64);
        // Sample i holds i / 64, so an output value times 64 gives the clip position it was read
        // from.
        for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 64.0f;
        audio.RegisterClip("ramp", AudioClip::FromSamples("ramp", ramp));
        audio.RegisterClip("loud", AudioClip::FromSamples("loud", std::vector<float>(64, 0.8f)));
        std::vector<float> rising(AudioClip::kSampleRate);  // one second from 0 to 1
        for (size_t i = 0; i < rising.size(); ++i)
            rising[i] = static_cast<float>(i) / static_cast<float>(rising.size());
        audio.RegisterClip("long", AudioClip::FromSamples("long", rising));
    }
    // The buffer starts at -9, outside the valid sample range, so a frame that Mix leaves
    // unwritten stands out instead of passing as silence.
    std::vector<float> Mix(SdlAudioMixer& m, int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * m.channels(), -9.0f);
        m.Mix(out.data(), frames);
        return out;
    }

    AudioSystem audio;
};

TEST_F(SdlAudioMixerTest, VolumeAndMasterVolumeScaleTheSamplesOnBothChannels) {
    SdlAudioMixer m(AudioClip::kSampleRate, 2);
    audio.SetMasterVolume(0.5f);
    audio.PlayOneShot("ramp", 0.5f);
    m.Sync(audio);
    const auto out = Mix(m, 8);
    for (int f = 0; f < 8; ++f) {
        // The two volumes multiply to 0.25, so frame 4 must hold 0.25 * 4 / 64 = 0.015625.
        EXPECT_FLOAT_EQ(out[2 * f], 0.25f * f / 64.0f) << f;
        EXPECT_FLOAT_EQ(out[2 * f + 1], out[2 * f]) << f;
    }
}

TEST_F(SdlAudioMixerTest, PitchAndDeviceRateResample) {
    struct Case {
        int deviceRate;
        float pitch;
        float expectAt3;  // the clip position heard at output frame 3, in samples
    };
    // The clip advances by pitch times the clip rate over the device rate for each output frame.
    // At 22050 Hz and pitch 1 that is 2 samples, so frame 3 reads position 6. Position 1.5 falls
    // between two samples and needs interpolation.
    const Case cases[] = {{44100, 2.0f, 6.0f}, {22050, 1.0f, 6.0f}, {44100, 0.5f, 1.5f}, {88200, 1.0f, 1.5f}};
    for (const Case& c : cases) {
        // A new system for each case keeps the voices of earlier cases out of the sum.
        AudioSystem a(std::make_unique<NullAudioDevice>());
        a.RegisterClip("ramp", *audio.FindClip("ramp"));
        SdlAudioMixer m(c.deviceRate, 1);
        a.PlayOneShot("ramp", 1.0f, c.pitch);
        m.Sync(a);
        const auto out = Mix(m, 4);
        EXPECT_NEAR(out[3], c.expectAt3 / 64.0f, 1e-6f) << c.deviceRate << " Hz, pitch " << c.pitch;
    }
}

TEST_F(SdlAudioMixerTest, AClipEndsOnceAndIsNotStartedAgain) {
    SdlAudioMixer m(AudioClip::kSampleRate, 1);
    audio.PlayOneShot("ramp");
    m.Sync(audio);
    auto out = Mix(m, 100);
    EXPECT_FLOAT_EQ(out[63], 63.0f / 64.0f);
    for (int f = 64; f < 100; ++f) ASSERT_EQ(out[f], 0.0f) << f;
    // The system still lists the voice (its clock lags the device's): it must not restart.
    m.Sync(audio);
    out = Mix(m, 16);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    // The ended voice stays known to the mixer until the system drops it; forgetting it sooner
    // would make the next Sync start it again.
    audio.StopAll();
    m.Sync(audio);
    EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST_F(SdlAudioMixerTest, LoopsWrapAround) {
    Engine engine;
    engine.audio().RegisterClip("ramp", *audio.FindClip("ramp"));
    auto* source = engine.scene().CreateObject("music")->AddComponent<AudioSource>();
    source->clip = "ramp";
    source->loop = true;
    source->Play();
    SdlAudioMixer m(AudioClip::kSampleRate, 1);
    m.Sync(engine.audio());
    // Two passes of 64 samples fill frames 0 to 127, so frame 129 is sample 1 of the third pass.
    const auto out = Mix(m, 130);
    EXPECT_FLOAT_EQ(out[63], 63.0f / 64.0f);
    EXPECT_FLOAT_EQ(out[64], 0.0f);
    EXPECT_FLOAT_EQ(out[65], 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(out[129], 1.0f / 64.0f);
    // Muting keeps the voice (and its place) but silences it.
    source->mute = true;
    // A tick of zero length passes the mute on without advancing the clock.
    engine.audio().Tick(0.0f);
    m.Sync(engine.audio());
    Mix(m, 64);  // the ramp down to silence
    for (float v : Mix(m, 64)) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(m.VoiceCount(), 1u);
}

TEST_F(SdlAudioMixerTest, AStoppedVoiceFadesOutOverOneBuffer) {
    SdlAudioMixer m(AudioClip::kSampleRate, 1);
    const uint32_t v = audio.PlayOneShot("loud", 1.0f);
    m.Sync(audio);
    Mix(m, 8);
    audio.StopVoice(v);
    m.Sync(audio);
    const auto out = Mix(m, 32);
    EXPECT_NEAR(out[0], 0.8f, 1e-6f) << "no click: the fade starts at the old level";
    EXPECT_LT(out[31], 0.05f);
    // The fade must never rise, and it must finish within this one call, because the voice is
    // expected to be gone right after it.
    for (int f = 1; f < 32; ++f) EXPECT_LE(out[f], out[f - 1]);
    EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST_F(SdlAudioMixerTest, VoicesSumAndTheOutputIsClamped) {
    SdlAudioMixer m(AudioClip::kSampleRate, 2);
    audio.PlayOneShot("loud");
    audio.PlayOneShot("loud");
    audio.PlayOneShot("nothing-registered");  // plays as silence
    m.Sync(audio);
    // Two voices at 0.8 sum to 1.6, which is cut to 1. The unknown clip must neither fail nor
    // change the sum.
    for (float s : Mix(m, 16)) EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST_F(SdlAudioMixerTest, AVoiceAlreadyPlayingIsJoinedWhereItIs) {
    SdlAudioMixer m(AudioClip::kSampleRate, 1);
    audio.PlayOneShot("long");
    // Half a second into a clip that rises from 0 to 1 over one second is the value 0.5.
    audio.Tick(0.5f);
    m.Sync(audio);
    EXPECT_NEAR(Mix(m, 1)[0], 0.5f, 1e-4f);

    // A voice younger than that starts from its beginning, so its attack is not lost.
    SdlAudioMixer fresh(AudioClip::kSampleRate, 1);
    audio.StopAll();
    audio.PlayOneShot("long");
    // One 60 Hz frame is 735 samples at 44100 Hz. Joining there would give about 0.017, so an
    // exact 0 proves that the clip starts at its beginning.
    audio.Tick(1.0f / 60.0f);
    fresh.Sync(audio);
    EXPECT_FLOAT_EQ(Mix(fresh, 1)[0], 0.0f);
}

TEST_F(SdlAudioMixerTest, SyncAndMixOnTwoThreads) {
    SdlAudioMixer m(AudioClip::kSampleRate, 2);
    platform::RegisterSynthClips(audio);
    std::atomic<bool> stop{false};
    std::thread device([&] {
        std::vector<float> buf(512 * 2);
        while (!stop) {
            m.Mix(buf.data(), 512);
            for (float s : buf)
                if (!(s >= -1.0f && s <= 1.0f)) {
                    ADD_FAILURE() << "sample out of range: " << s;
                    return;
                }
        }
    });
    // The game thread keeps going until the other thread has mixed a good number of buffers meanwhile,
    // so the two really overlap however the threads are scheduled.
    const uint64_t before = m.FramesMixed();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frame = 0;
    for (; frame < 3000 || (m.FramesMixed() - before < 200u * 512 && std::chrono::steady_clock::now() < deadline);
         ++frame) {
        if (frame % 3 == 0) audio.PlayOneShot(frame % 2 ? "Shoot" : "Explosion", 0.7f, 0.8f + 0.1f * (frame % 5));
        if (frame % 7 == 0 && !audio.voices().empty()) audio.StopVoice(audio.voices().front().id);
        audio.Tick(1.0f / 60.0f);
        m.Sync(audio);
    }
    const uint64_t mixedMeanwhile = m.FramesMixed() - before;
    stop = true;
    device.join();
    EXPECT_GE(mixedMeanwhile, 200u * 512) << "the mixing thread barely ran during " << frame << " frames";
}

// The real device on SDL's dummy driver (no sound card needed), whose thread pulls sound in real time,
// inside the game's audio system with its synthesised clips.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto device = SdlAudioDevice::Open(&error);
        SDL_setenv("SDL_AUDIODRIVER", "", 1);
        ASSERT_TRUE(device) << "SDL's dummy audio driver did not open: " << error;
        raw = device.get();
        audio = std::make_unique<AudioSystem>(std::move(device));
        platform::RegisterSynthClips(*audio);
    }
    SdlAudioDevice* raw = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

// It opens, plays and closes cleanly while its callback thread runs.
TEST_F(SdlAudioDeviceTest, OpensPlaysAndClosesOnTheDummyDriver) {
    audio->PlayOneShot("LevelComplete");
    for (int i = 0; i < 10; ++i) {
        audio->Tick(1.0f / 60.0f);
        SDL_Delay(5);
    }
    EXPECT_EQ(raw->mixer().VoiceCount(), 1u);
    raw->SetPaused(true);
    raw->SetPaused(false);
}

// SDL's audio thread runs the mixer callback while the game thread starts and stops clips every frame, as
// in a fight: the device keeps pulling sound all along, and the voices stopped at the end fade out and are
// dropped on the audio thread.
TEST_F(SdlAudioDeviceTest, TheCallbackThreadMixesWhileTheGameStartsAndStopsClips) {
    // About a third of a second of sound pulled by the device while the game plays on.
    constexpr uint64_t kWanted = 30u * 512;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const uint64_t before = raw->mixer().FramesMixed();
    int frame = 0;
    for (; frame < 120 || (raw->mixer().FramesMixed() - before < kWanted && std::chrono::steady_clock::now() < deadline);
         ++frame) {
        if (frame % 2 == 0) audio->PlayOneShot(frame % 4 ? "Shoot" : "Explosion", 0.6f, 0.9f + 0.05f * (frame % 5));
        if (frame % 3 == 0 && !audio->voices().empty()) audio->StopVoice(audio->voices().front().id);
        audio->Tick(1.0f / 60.0f);  // hands the voices to the mixer
        SDL_Delay(1);
    }
    ASSERT_GE(raw->mixer().FramesMixed() - before, kWanted) << "the device pulled little sound in " << frame << " frames";
    ASSERT_GT(raw->mixer().VoiceCount(), 0u);

    audio->StopAll();
    audio->Tick(1.0f / 60.0f);
    while (raw->mixer().VoiceCount() > 0 && std::chrono::steady_clock::now() < deadline) SDL_Delay(2);
    EXPECT_EQ(raw->mixer().VoiceCount(), 0u) << "the stopped voices were not faded out by the audio thread";
}

}  // namespace
}  // namespace platform::sdl

#pragma once
// The mixer behind the SDL audio device, kept free of SDL so it can be tested without a sound card.
//
// Two threads meet here. The main thread calls Sync once per frame with the AudioSystem: the mixer copies
// what it needs of each voice (its clip, gain, pitch, loop) under a mutex and never keeps a pointer into
// the game. The audio thread calls Mix from the device callback: it resamples each voice's clip by
// linear interpolation at pitch * clip rate / device rate, sums them into interleaved float frames and
// advances its own play position. A voice the system no longer lists fades out over a few milliseconds
// instead of clicking; gain changes ramp across one buffer for the same reason.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {
class AudioSystem;
}

namespace platform::sdl {

class SdlAudioMixer {
public:
    SdlAudioMixer(int deviceRate, int channels);

    // Main thread: takes the voices the audio system plays now, with the master volume applied.
    void Sync(const AudioSystem& audio);
    // Audio thread: writes frames * channels interleaved samples to out (overwriting it), in [-1, 1].
    void Mix(float* out, int frames);

    // Voices the mixer still tracks (playing or fading); for tests and diagnostics.
    size_t VoiceCount() const;
    // Output frames mixed so far (any thread): shows that the device is pulling sound.
    uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

    int deviceRate() const { return deviceRate_; }
    int channels() const { return channels_; }

private:
    struct Voice {
        uint32_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip samples
        double step = 1.0;      // clip samples per output frame
        float gain = 0.0f;      // what the game asks for
        float currentGain = 0.0f;  // what the last buffer ended with
        bool loop = false;
        bool finished = false;  // played to its end; kept until the system drops it, so it is not re-added
        bool fading = false;    // stopped by the system: ramps to silence over one buffer, then dropped
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::atomic<uint64_t> framesMixed_{0};
    int deviceRate_;
    int channels_;
};

}  // namespace platform::sdl

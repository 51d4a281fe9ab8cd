#pragma once
// A sound: its name, its length, and its samples (mono floats at 44100 Hz) when there is real data. The
// game synthesises its clips at start-up and registers them with the AudioSystem by name; a clip with no
// samples plays as silence of its duration (the null device needs nothing else).
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    float duration = 0.0f;       // seconds
    std::vector<float> samples;  // mono, -1..1; may be empty

    // A clip whose duration is the sample count over the sample rate.
    static AudioClip FromSamples(std::string name, std::vector<float> samples) {
        AudioClip c;
        c.name = std::move(name);
        c.duration = static_cast<float>(samples.size()) / static_cast<float>(kSampleRate);
        c.samples = std::move(samples);
        return c;
    }
    static AudioClip Silent(std::string name, float seconds) {
        AudioClip c;
        c.name = std::move(name);
        c.duration = seconds > 0.0f ? seconds : 0.0f;
        return c;
    }
};

}  // namespace platform

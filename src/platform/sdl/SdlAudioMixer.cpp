#include "platform/sdl/SdlAudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"

namespace platform::sdl {
namespace {
// A voice first seen this far into its clip was already playing before the device listened (a loop
// started before the device opened): join it where it is. Anything younger starts at its beginning, so
// the attack of a shot is not cut by the frame that passed between Play and the first Sync.
constexpr float kJoinLateSeconds = 0.1f;
}  // namespace

SdlAudioMixer::SdlAudioMixer(int deviceRate, int channels)
    : deviceRate_(std::max(1, deviceRate)), channels_(std::max(1, channels)) {}

void SdlAudioMixer::Sync(const AudioSystem& audio) {
    const float master = audio.masterVolume();
    const double rateRatio = static_cast<double>(AudioClip::kSampleRate) / deviceRate_;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& m : voices_) m.fading = true;  // cleared below for every voice still listed
    for (const AudioVoice& v : audio.voices()) {
        if (!v.clip || v.clip->samples.empty()) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& m) { return m.id == v.id; });
        if (it == voices_.end()) {
            Voice m;
            m.id = v.id;
            m.clip = v.clip;
            m.position = v.time >= kJoinLateSeconds ? static_cast<double>(v.time) * AudioClip::kSampleRate : 0.0;
            m.currentGain = v.Gain(master);
            voices_.push_back(std::move(m));
            it = voices_.end() - 1;
        }
        it->fading = false;
        it->gain = v.Gain(master);
        it->step = static_cast<double>(v.pitch) * rateRatio;
        it->loop = v.loop;
    }
    // Voices that ended by themselves need no fade.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& m) { return m.fading && m.finished; }),
                  voices_.end());
}

void SdlAudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& m : voices_) {
        const float g1 = m.fading ? 0.0f : m.gain;
        const float g0 = m.currentGain;
        m.currentGain = g1;
        if (m.finished || m.step <= 0.0 || (g0 == 0.0f && g1 == 0.0f)) {
            // Silent voices still advance, so unmuting resumes in step with the game.
            if (!m.finished && m.step > 0.0) {
                const double n = static_cast<double>(m.clip->samples.size());
                m.position += m.step * frames;
                if (m.position >= n) {
                    if (m.loop) m.position = std::fmod(m.position, n);
                    else m.finished = true;
                }
            }
            continue;
        }
        const std::vector<float>& s = m.clip->samples;
        const size_t n = s.size();
        const float gainStep = (g1 - g0) / static_cast<float>(frames);
        float* o = out;
        for (int f = 0; f < frames; ++f, o += channels_) {
            const size_t i = static_cast<size_t>(m.position);
            const float frac = static_cast<float>(m.position - static_cast<double>(i));
            const float a = s[i];
            const float b = i + 1 < n ? s[i + 1] : (m.loop ? s[0] : 0.0f);
            const float v = (a + (b - a) * frac) * (g0 + gainStep * static_cast<float>(f));
            for (int c = 0; c < channels_; ++c) o[c] += v;
            m.position += m.step;
            if (m.position >= static_cast<double>(n)) {
                if (!m.loop) {
                    m.finished = true;
                    break;
                }
                m.position = std::fmod(m.position, static_cast<double>(n));
            }
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& m) { return m.fading; }),
                  voices_.end());
    for (float* o = out; o < out + static_cast<size_t>(frames) * channels_; ++o) *o = std::clamp(*o, -1.0f, 1.0f);
    framesMixed_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
}

size_t SdlAudioMixer::VoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

}  // namespace platform::sdl

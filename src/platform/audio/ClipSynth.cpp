#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>

#include "platform/audio/AudioSystem.h"

namespace platform {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;
// Sweeps, vibrato and filter cut-offs move slowly: their coefficients are refreshed every this many samples.
constexpr size_t kControlEvery = 16;

// xorshift32: tiny, and the same sequence on every platform.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    float Range(float a, float b) { return a + (Next() * 0.5f + 0.5f) * (b - a); }

private:
    uint32_t state_;
};

uint32_t Fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Attack ramp, exponential decay (time constant; 0 holds the level) and a linear release at the end, so
// every layer starts and stops without a click.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.0f;
    float release = 0.01f;
};

struct Tone {
    float start = 0.0f, length = 0.1f;
    float f0 = 440.0f, f1 = 0.0f;  // exponential sweep from f0 to f1 (0: no sweep)
    float amp = 0.5f;
    Envelope env;
    float harmonic2 = 0.0f, harmonic3 = 0.0f;  // weights of the 2nd and 3rd harmonics
    float vibratoHz = 0.0f, vibratoDepth = 0.0f;  // depth as a share of the frequency
};

struct NoiseBurst {
    float start = 0.0f, length = 0.1f;
    float amp = 0.5f;
    Envelope env;
    float lowpass0 = 8000.0f, lowpass1 = 0.0f;  // cut-off sweep in Hz (0: no sweep)
    float highpass = 0.0f;                      // 0: none
};

class Clip {
public:
    Clip(std::string_view name, float seconds)
        : samples_(static_cast<size_t>(seconds * kRate), 0.0f), noise_(Fnv1a(name)) {}

    Noise& noise() { return noise_; }

    void Add(const Tone& t) {
        const auto [first, count] = Span(t.start, t.length);
        EnvelopeRun env(t.env, t.length);
        const double sweep = Sweep(t.f0, t.f1, count);
        double freq = t.f0;
        // A rotating phasor instead of a sine per sample; the step is refreshed every few samples for the
        // sweep and the vibrato, and the phasor renormalised so it does not drift.
        double c = 1.0, s = 0.0, stepC = 1.0, stepS = 0.0;
        for (size_t i = 0; i < count; ++i, freq *= sweep) {
            if (i % kControlEvery == 0) {
                double f = freq;
                if (t.vibratoHz > 0.0f)
                    f *= 1.0 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * static_cast<double>(i) / kRate);
                const double w = kTwoPi * f / kRate;
                stepC = std::cos(w);
                stepS = std::sin(w);
                const double norm = 1.0 / std::sqrt(c * c + s * s);
                c *= norm;
                s *= norm;
            }
            const double nc = c * stepC - s * stepS;
            s = s * stepC + c * stepS;
            c = nc;
            // sin 2p = 2 sin p cos p, sin 3p = 3 sin p - 4 sin^3 p
            const double wave = s + t.harmonic2 * 2.0 * s * c + t.harmonic3 * (3.0 * s - 4.0 * s * s * s);
            samples_[first + i] += t.amp * env.Next(i) * static_cast<float>(wave);
        }
    }

    void Add(const NoiseBurst& n) {
        const auto [first, count] = Span(n.start, n.length);
        EnvelopeRun env(n.env, n.length);
        const double sweep = Sweep(n.lowpass0, n.lowpass1, count);
        double cutoff = n.lowpass0;
        const float hpCoef = n.highpass > 0.0f ? OnePole(n.highpass) : 0.0f;
        float low = 0.0f, hpLow = 0.0f, lowCoef = 0.0f;
        for (size_t i = 0; i < count; ++i, cutoff *= sweep) {
            if (i % kControlEvery == 0) lowCoef = OnePole(static_cast<float>(cutoff));
            const float white = noise_.Next();
            low += lowCoef * (white - low);
            float v = low;
            if (hpCoef > 0.0f) {
                hpLow += hpCoef * (v - hpLow);
                v -= hpLow;
            }
            samples_[first + i] += n.amp * env.Next(i) * v;
        }
    }

    // Scales the loudest sample to peak, clamps, and fades the last few milliseconds.
    AudioClip Finish(std::string name, float peak) {
        float loudest = 0.0f;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        const float gain = loudest > 0.0f ? peak / loudest : 0.0f;
        const size_t fade = std::min(samples_.size(), static_cast<size_t>(0.003f * kRate));
        for (size_t i = 0; i < samples_.size(); ++i) {
            float s = std::clamp(samples_[i] * gain, -1.0f, 1.0f);
            const size_t left = samples_.size() - i;
            if (left <= fade) s *= static_cast<float>(left - 1) / static_cast<float>(fade);
            samples_[i] = s;
        }
        return AudioClip::FromSamples(std::move(name), std::move(samples_));
    }

    float length() const { return static_cast<float>(samples_.size()) / kRate; }
    std::vector<float>& samples() { return samples_; }

private:
    struct EnvelopeRun {
        EnvelopeRun(const Envelope& e, float length)
            : attack(static_cast<size_t>(e.attack * kRate)),
              releaseStart(static_cast<size_t>(std::max(0.0f, length - e.release) * kRate)),
              releaseLen(std::max<size_t>(1, static_cast<size_t>(e.release * kRate))),
              decayMul(e.decay > 0.0f ? std::exp(-1.0f / (e.decay * kRate)) : 1.0f) {}
        float Next(size_t i) {
            float v = level;
            if (i < attack) v *= static_cast<float>(i) / static_cast<float>(attack);
            else level *= decayMul;
            if (i >= releaseStart)
                v *= std::max(0.0f, 1.0f - static_cast<float>(i - releaseStart) / static_cast<float>(releaseLen));
            return v;
        }
        size_t attack, releaseStart, releaseLen;
        float decayMul;
        float level = 1.0f;
    };

    // Per-sample factor of an exponential sweep from a to b over count samples (b = 0: no sweep).
    static double Sweep(float a, float b, size_t count) {
        return b > 0.0f && count > 0 ? std::pow(static_cast<double>(b) / a, 1.0 / static_cast<double>(count)) : 1.0;
    }
    static float OnePole(float cutoff) { return 1.0f - std::exp(-kTwoPi * std::min(cutoff, kRate * 0.45f) / kRate); }

    std::pair<size_t, size_t> Span(float start, float length) const {
        const size_t first = std::min(samples_.size(), static_cast<size_t>(std::max(0.0f, start) * kRate));
        const size_t count = std::min(samples_.size() - first, static_cast<size_t>(std::max(0.0f, length) * kRate));
        return {first, count};
    }

    std::vector<float> samples_;
    Noise noise_;
};

Envelope Env(float attack, float decay, float release = 0.01f) { return {attack, decay, release}; }

// A plucked note: quick attack, exponential decay.
Tone Note(float start, float length, float freq, float amp, float decay, float harmonic2 = 0.2f) {
    Tone t;
    t.start = start;
    t.length = length;
    t.f0 = freq;
    t.amp = amp;
    t.env = Env(0.004f, decay, 0.03f);
    t.harmonic2 = harmonic2;
    return t;
}

AudioClip Shoot(std::string_view name) {
    Clip c(name, 0.10f);
    c.Add(Tone{0.0f, 0.09f, 1400.0f, 180.0f, 0.5f, Env(0.001f, 0.025f), 0.3f});
    c.Add(NoiseBurst{0.0f, 0.06f, 0.6f, Env(0.0005f, 0.012f), 6000.0f, 1500.0f});
    return c.Finish(std::string(name), 0.7f);
}

AudioClip Bonus(std::string_view name) {
    Clip c(name, 0.27f);
    c.Add(Note(0.0f, 0.11f, 987.8f, 0.5f, 0.06f, 0.15f));
    c.Add(Note(0.10f, 0.17f, 1318.5f, 0.5f, 0.08f, 0.15f));
    return c.Finish(std::string(name), 0.7f);
}

AudioClip Key(std::string_view name) {
    Clip c(name, 0.05f);
    c.Add(NoiseBurst{0.0f, 0.02f, 0.5f, Env(0.0003f, 0.003f, 0.005f), 8000.0f});
    c.Add(Tone{0.0f, 0.045f, 2200.0f, 1800.0f, 0.4f, Env(0.0005f, 0.008f)});
    return c.Finish(std::string(name), 0.6f);
}

AudioClip GiftOpen(std::string_view name) {
    Clip c(name, 0.75f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f, 2637.0f};
    for (int i = 0; i < 5; ++i) c.Add(Note(0.075f * i, 0.35f, notes[i], 0.35f, 0.12f));
    c.Add(NoiseBurst{0.0f, 0.7f, 0.25f, Env(0.05f, 0.2f, 0.1f), 12000.0f, 0.0f, 5000.0f});
    return c.Finish(std::string(name), 0.75f);
}

AudioClip Gift(std::string_view name) {
    Clip c(name, 0.45f);
    // A small bell: inharmonic partials that die faster the higher they are.
    for (const auto& [at, f] : {std::pair{0.0f, 1568.0f}, std::pair{0.09f, 2093.0f}}) {
        c.Add(Note(at, 0.35f, f, 0.4f, 0.15f, 0.0f));
        c.Add(Note(at, 0.2f, f * 2.76f, 0.15f, 0.06f, 0.0f));
        c.Add(Note(at, 0.1f, f * 5.4f, 0.08f, 0.03f, 0.0f));
    }
    return c.Finish(std::string(name), 0.7f);
}

AudioClip EnemyDead(std::string_view name) {
    Clip c(name, 0.32f);
    c.Add(Tone{0.0f, 0.3f, 320.0f, 55.0f, 0.7f, Env(0.002f, 0.09f), 0.4f});
    c.Add(NoiseBurst{0.0f, 0.2f, 0.5f, Env(0.001f, 0.04f), 2500.0f, 400.0f});
    return c.Finish(std::string(name), 0.8f);
}

AudioClip Explosion(std::string_view name) {
    Clip c(name, 1.0f);
    c.Add(NoiseBurst{0.0f, 1.0f, 1.0f, Env(0.003f, 0.25f, 0.1f), 4000.0f, 150.0f});
    c.Add(Tone{0.0f, 0.8f, 70.0f, 35.0f, 0.6f, Env(0.005f, 0.3f, 0.1f)});
    c.Add(NoiseBurst{0.0f, 0.05f, 0.5f, Env(0.0005f, 0.01f), 9000.0f});
    return c.Finish(std::string(name), 0.9f);
}

// A flying enemy bursts in the air: shorter and brighter than the boss's blast, with a falling squeal.
AudioClip FlyExplosion(std::string_view name) {
    Clip c(name, 0.55f);
    c.Add(NoiseBurst{0.0f, 0.5f, 0.8f, Env(0.002f, 0.12f, 0.06f), 6500.0f, 400.0f, 120.0f});
    c.Add(Tone{0.0f, 0.35f, 620.0f, 160.0f, 0.25f, Env(0.003f, 0.12f, 0.05f), 0.3f});
    return c.Finish(std::string(name), 0.8f);
}

AudioClip FinishFireworks(std::string_view name) {
    Clip c(name, 1.6f);
    Tone whistle{0.0f, 0.35f, 900.0f, 2400.0f, 0.15f, Env(0.02f, 0.0f, 0.05f)};
    c.Add(whistle);
    c.Add(NoiseBurst{0.35f, 0.6f, 0.8f, Env(0.001f, 0.15f, 0.1f), 2500.0f, 200.0f});
    for (int i = 0; i < 14; ++i) {
        const float at = c.noise().Range(0.4f, 1.45f);
        const float amp = c.noise().Range(0.3f, 0.8f);
        c.Add(NoiseBurst{at, 0.12f, amp, Env(0.0005f, 0.02f), 7000.0f, 2000.0f});
    }
    return c.Finish(std::string(name), 0.85f);
}

AudioClip Crowd(std::string_view name) {
    Clip c(name, 1.6f);
    // Band-passed noise (the difference of two low-passes) that swells and flutters like many voices.
    std::vector<float>& s = c.samples();
    const float lowA = 1.0f - std::exp(-kTwoPi * 2200.0f / kRate);
    const float lowB = 1.0f - std::exp(-kTwoPi * 350.0f / kRate);
    float a = 0.0f, b = 0.0f;
    const float length = c.length();
    float level = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i % kControlEvery == 0) {
            const float t = static_cast<float>(i) / kRate;
            const float rise = std::max(0.0f, std::sin(3.14159265f * t / length));
            const float flutter = 1.0f + 0.3f * std::sin(kTwoPi * 3.1f * t) + 0.2f * std::sin(kTwoPi * 5.3f * t);
            level = rise * std::sqrt(rise) * flutter;
        }
        const float white = c.noise().Next();
        a += lowA * (white - a);
        b += lowB * (white - b);
        s[i] = (a - b) * level;
    }
    return c.Finish(std::string(name), 0.6f);
}

AudioClip Upgrade(std::string_view name) {
    Clip c(name, 0.46f);
    c.Add(Tone{0.0f, 0.3f, 392.0f, 1175.0f, 0.35f, Env(0.005f, 0.0f, 0.05f), 0.5f, 0.2f});
    c.Add(Note(0.28f, 0.18f, 1568.0f, 0.4f, 0.07f));
    return c.Finish(std::string(name), 0.7f);
}

AudioClip Door(std::string_view name) {
    Clip c(name, 0.6f);
    c.Add(Tone{0.0f, 0.25f, 90.0f, 45.0f, 0.8f, Env(0.003f, 0.07f)});
    c.Add(NoiseBurst{0.0f, 0.08f, 0.4f, Env(0.001f, 0.02f), 800.0f});
    // The creak: a buzzy low tone that wavers in pitch.
    c.Add(Tone{0.05f, 0.5f, 140.0f, 110.0f, 0.25f, Env(0.05f, 0.0f, 0.1f), 0.8f, 0.6f, 18.0f, 0.08f});
    return c.Finish(std::string(name), 0.8f);
}

AudioClip Start(std::string_view name) {
    Clip c(name, 0.35f);
    c.Add(Tone{0.0f, 0.32f, 330.0f, 990.0f, 0.35f, Env(0.01f, 0.0f, 0.08f), 0.3f});
    c.Add(NoiseBurst{0.0f, 0.32f, 0.2f, Env(0.1f, 0.0f, 0.1f), 1500.0f, 6000.0f});
    return c.Finish(std::string(name), 0.7f);
}

AudioClip LevelComplete(std::string_view name) {
    Clip c(name, 1.1f);
    const float arpeggio[] = {523.3f, 659.3f, 784.0f};  // C major
    for (int i = 0; i < 3; ++i) c.Add(Note(0.12f * i, 0.3f, arpeggio[i], 0.4f, 0.15f, 0.25f));
    Tone top = Note(0.36f, 0.72f, 1046.5f, 0.45f, 0.35f, 0.25f);
    top.vibratoHz = 5.0f;
    top.vibratoDepth = 0.005f;
    c.Add(top);
    c.Add(Note(0.36f, 0.72f, 784.0f, 0.2f, 0.35f, 0.25f));
    return c.Finish(std::string(name), 0.75f);
}

AudioClip GameOver(std::string_view name) {
    Clip c(name, 1.2f);
    const float notes[] = {392.0f, 311.1f, 261.6f};  // G, E flat, C: down a C minor triad
    for (int i = 0; i < 3; ++i) c.Add(Note(0.28f * i, 0.3f, notes[i], 0.45f, 0.15f, 0.35f));
    Tone last = Note(0.84f, 0.36f, 246.9f, 0.45f, 0.3f, 0.35f);
    last.vibratoHz = 5.0f;
    last.vibratoDepth = 0.01f;
    c.Add(last);
    return c.Finish(std::string(name), 0.7f);
}

// Music loops: whole bars, every layer ending before the loop point and the last milliseconds faded, so
// the loop joins itself without a click. Each bar of a progression is a root and its chord tones (Hz).
struct Bar {
    float bass;
    float chord[3];
};

// The menu: a calm I-vi-IV-V in C at 100 beats a minute, a soft pad under plucked arpeggios.
AudioClip MenuMusic(std::string_view name) {
    constexpr float beat = 0.6f;
    constexpr Bar bars[] = {{130.8f, {261.6f, 329.6f, 392.0f}},
                            {110.0f, {220.0f, 261.6f, 329.6f}},
                            {87.3f, {174.6f, 220.0f, 261.6f}},
                            {98.0f, {196.0f, 246.9f, 293.7f}}};
    Clip c(name, 16.0f * beat);
    for (int b = 0; b < 4; ++b) {
        const float at = 4.0f * beat * b;
        const Bar& bar = bars[b];
        for (float f : bar.chord) c.Add(Tone{at, 4.0f * beat, f, 0.0f, 0.07f, Env(0.4f, 0.0f, 0.5f), 0.25f});
        c.Add(Note(at, 1.8f * beat, bar.bass, 0.35f, 0.5f, 0.4f));
        c.Add(Note(at + 2.0f * beat, 1.8f * beat, bar.bass, 0.25f, 0.5f, 0.4f));
        const int pattern[] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int k = 0; k < 8; ++k)
            c.Add(Note(at + 0.5f * beat * k, 0.45f * beat, 2.0f * bar.chord[pattern[k]], 0.16f, 0.12f, 0.1f));
    }
    return c.Finish(std::string(name), 0.6f);
}

// A run: the same keys, faster (140 a minute), with a driving bass, off-beat hats and a short lead.
AudioClip RunMusic(std::string_view name) {
    constexpr float beat = 60.0f / 140.0f;
    constexpr Bar bars[] = {{110.0f, {220.0f, 261.6f, 329.6f}},
                            {87.3f, {174.6f, 220.0f, 261.6f}},
                            {130.8f, {261.6f, 329.6f, 392.0f}},
                            {98.0f, {196.0f, 246.9f, 293.7f}}};
    Clip c(name, 16.0f * beat);
    for (int b = 0; b < 4; ++b) {
        const float at = 4.0f * beat * b;
        const Bar& bar = bars[b];
        for (int k = 0; k < 8; ++k) {
            const float t = at + 0.5f * beat * k;
            c.Add(Note(t, 0.45f * beat, bar.bass * (k % 2 ? 2.0f : 1.0f), 0.3f, 0.1f, 0.5f));
            if (k % 2) c.Add(NoiseBurst{t, 0.08f, 0.12f, Env(0.001f, 0.02f), 9000.0f, 0.0f, 6000.0f});
        }
        for (int k = 0; k < 4; ++k)  // the kick on every beat
            c.Add(Tone{at + beat * k, 0.18f, 120.0f, 45.0f, 0.45f, Env(0.002f, 0.06f, 0.03f)});
        const float lead[] = {bar.chord[2], bar.chord[1], bar.chord[2] * 1.5f, bar.chord[0] * 2.0f};
        for (int k = 0; k < 4; ++k) c.Add(Note(at + beat * k, 0.9f * beat, 2.0f * lead[k], 0.12f, 0.2f, 0.2f));
    }
    return c.Finish(std::string(name), 0.6f);
}

struct Recipe {
    const char* name;
    AudioClip (*make)(std::string_view);
};

constexpr Recipe kRecipes[] = {
    {"Key", Key},
    {"Bonus", Bonus},
    {"GiftOpen", GiftOpen},
    {"EnemyDead", EnemyDead},
    {"Explosion", Explosion},
    {"FlyExplosion", FlyExplosion},
    {"FinishFireworks", FinishFireworks},
    {"Crowd", Crowd},
    {"Upgrade", Upgrade},
    {"Gift", Gift},
    {"Door", Door},
    {"Start", Start},
    {"LevelComplete", LevelComplete},
    {"GameOver", GameOver},
    {"Shoot", Shoot},
    {"MenuMusic", MenuMusic},
    {"RunMusic", RunMusic},
};

// Never destroyed: a worker may still be filling it while the process exits (a run that fails before
// it registers the clips), and nothing must be torn down under it.
const std::vector<AudioClip>& Bank() {
    static const std::vector<AudioClip>* const bank = [] {
        auto* clips = new std::vector<AudioClip>;
        for (const Recipe& r : kRecipes) clips->push_back(r.make(r.name));
        return clips;
    }();
    return *bank;
}

}  // namespace

const std::vector<std::string>& SynthClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Recipe& r : kRecipes) n.emplace_back(r.name);
        return n;
    }();
    return names;
}

std::optional<AudioClip> SynthesizeClip(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return r.make(r.name);
    return std::nullopt;
}

namespace {
// Held until the process ends, so the worker is always joined.
std::future<void>& Rendering() {
    static std::future<void> f;
    return f;
}
}  // namespace

void StartSynthClips() {
    if (!Rendering().valid()) Rendering() = std::async(std::launch::async, [] { Bank(); });
}

void RegisterSynthClips(AudioSystem& audio) {
    // The bank is built once whoever asks first; a second caller waits for it.
    for (const AudioClip& clip : Bank()) audio.RegisterClip(clip.name, clip);
}

}  // namespace platform

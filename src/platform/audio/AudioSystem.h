#pragma once
// The audio model: a registry of clips by name, the voices that are playing, and the master volume.
//
// Voices come from AudioSource players (one voice each, restarted by Play) and from one-shots. Tick(dt),
// called by the engine after the tweens, advances every voice by dt * pitch, keeps player voices in step
// with their player's volume, pitch, loop and mute, and ends non-looping voices at the clip's end. A clip
// name that is not registered plays as 0.5 s of silence (one info line per name), so a missing sound
// never stops the game. The device (SDL backend, or the recording null device) is told of every start and
// stop and reads the voices to mix them.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Object.h"

namespace platform {

class AudioSource;

// Registers AudioSource with the type registry (idempotent).
void RegisterAudioTypes();

struct AudioVoice {
    uint32_t id = 0;
    std::string clipName;
    std::shared_ptr<const AudioClip> clip;  // null: an unknown clip, playing silence
    float time = 0.0f;                      // seconds into the clip
    float duration = 0.0f;
    float volume = 1.0f;  // 0..1, before mute and master volume
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    Handle<AudioSource> source;  // empty for one-shots

    // What the mixer applies to the samples.
    float Gain(float masterVolume) const { return mute ? 0.0f : volume * masterVolume; }
};

class AudioSystem {
public:
    static constexpr float kMissingClipSeconds = 0.5f;

    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Adds or replaces a clip; voices already playing the old one finish with it.
    void RegisterClip(const std::string& name, AudioClip clip);
    const AudioClip* FindClip(const std::string& name) const;

    void SetMasterVolume(float volume);  // clamped to 0..1
    float masterVolume() const { return masterVolume_; }

    // A fire-and-forget voice; returns its id.
    uint32_t PlayOneShot(const std::string& clipName, float volume = 1.0f, float pitch = 1.0f);
    void StopVoice(uint32_t voice);
    void StopAll();
    const AudioVoice* FindVoice(uint32_t voice) const;
    const std::vector<AudioVoice>& voices() const { return voices_; }

    void Tick(float dt);

    AudioDevice& device() { return *device_; }

    // Used by AudioSource: starts (or restarts) the player's voice and returns its id.
    uint32_t PlaySource(const AudioSource& source, uint32_t currentVoice);

private:
    AudioVoice MakeVoice(const std::string& clipName);
    void Started(const AudioVoice& v, bool oneShot);
    AudioVoice* FindVoiceMutable(uint32_t voice);

    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::set<std::string> reportedMissing_;
    std::vector<AudioVoice> voices_;
    float masterVolume_ = 1.0f;
    uint32_t nextVoice_ = 1;
};

}  // namespace platform

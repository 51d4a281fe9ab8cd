#pragma once
// What an audio backend implements. The AudioSystem tells the device when a voice starts and stops and
// when the master volume changes, and calls Update after every Tick; a mixing backend reads
// AudioSystem::voices() there (each voice's clip samples, playback time in seconds, volume, pitch, loop)
// and copies what its audio thread needs. NullAudioDevice plays nothing and records every start, for tests;
// SilentAudioDevice plays nothing and keeps nothing, for a game with no sound output, which may run for
// hours (a record of every start would grow all that time).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class AudioSystem;

struct PlayRecord {
    uint32_t voice = 0;
    std::string clip;
    float volume = 1.0f;  // the player's volume, 0..1, before mute and master volume
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    float masterVolume = 1.0f;  // at the moment the voice started
    bool oneShot = false;       // a fire-and-forget voice, not an AudioSource's own
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void OnPlay(const PlayRecord& play) {}
    virtual void OnStop(uint32_t voice) {}
    virtual void OnMasterVolume(float volume) {}
    virtual void Update(const AudioSystem& audio) {}
};

class SilentAudioDevice final : public AudioDevice {};

class NullAudioDevice final : public AudioDevice {
public:
    void OnPlay(const PlayRecord& play) override { played_.push_back(play); }
    void OnStop(uint32_t voice) override { stopped_.push_back(voice); }

    const std::vector<PlayRecord>& Played() const { return played_; }
    const std::vector<uint32_t>& Stopped() const { return stopped_; }
    void Clear() {
        played_.clear();
        stopped_.clear();
    }

private:
    std::vector<PlayRecord> played_;
    std::vector<uint32_t> stopped_;
};

}  // namespace platform

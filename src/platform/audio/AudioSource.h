#pragma once
// A sound player on an object. Play starts its clip from the beginning (restarting it if it is already
// playing, never layering it); the AudioSystem advances it each frame by dt * pitch and stops it at the
// clip's end unless it loops. Volume, pitch and mute may change while it plays. Disabling or destroying
// the player stops it; playOnAwake plays whenever it becomes active.
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

class AudioSource final : public Component {
public:
    std::string clip;  // clip name in the AudioSystem's registry
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Playback position in seconds (0 when not playing).
    float time() const;
    uint32_t voice() const { return voice_; }
    // A separate voice of another clip at this player's pitch, layered over whatever plays.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(FieldList<AudioSource>& f);

private:
    uint32_t voice_ = 0;
};

}  // namespace platform

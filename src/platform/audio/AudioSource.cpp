/*
 * Forwards a player's requests to the engine's AudioSystem and keeps only the id of its current
 * voice, 0 meaning none. Playback state lives in the system, so position and playing status are
 * looked up by that id on each call. Disabling and destroying both go through Stop.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace platform {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Info("audio: \"" + name() + "\" cannot play while it is inactive or disabled");
        return;
    }
    voice_ = engine().audio().PlaySource(*this, voice_);
}

void AudioSource::Stop() {
    if (voice_ == 0) return;
    engine().audio().StopVoice(voice_);
    voice_ = 0;
}

// The id can outlive its voice, since the system may end a voice without clearing voice_.
bool AudioSource::isPlaying() const { return voice_ != 0 && engine().audio().FindVoice(voice_) != nullptr; }

float AudioSource::time() const {
    const AudioVoice* v = voice_ ? engine().audio().FindVoice(voice_) : nullptr;
    return v ? v->time : 0.0f;
}

// The returned id is dropped, so Stop does not reach a one-shot.
void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    engine().audio().PlayOneShot(clipName, volume * volumeScale, pitch);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Describe(FieldList<AudioSource>& f) {
    f.Add("clip", &AudioSource::clip)
        .Add("volume", &AudioSource::volume)
        .Add("pitch", &AudioSource::pitch)
        .Add("loop", &AudioSource::loop)
        .Add("playOnAwake", &AudioSource::playOnAwake)
        .Add("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace platform

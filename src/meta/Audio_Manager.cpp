/*
 * Builds one audio source per catalogue entry at start, then serves play and stop requests by
 * looking up the name and acting on that entry's source. Until Start has run the entries hold no
 * source, so an earlier play request makes no sound.
 */
#include "meta/Audio_Manager.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"

namespace game {

void Audio_Manager::Awake() {
    // The instance of an unloaded scene reads empty, so each scene's player takes over after a load.
    if (!instance) instance = this;
}

void Audio_Manager::Start() {
    for (Sound& s : sounds) {
        auto* source = gameObject()->AddComponent<platform::AudioSource>();
        source->clip = s.Clip;
        source->volume = s.volume;
        source->pitch = s.pitch;
        source->loop = s.loop;
        s.Source = source;
        if (s.playOnStart) source->Play();
    }
}

void Audio_Manager::OnDestroy() {
    // Only the registered instance clears the handle, so destroying a second player leaves the
    // active one reachable.
    if (instance.Get() == this) instance.Reset();
}

// The first match wins, so a later entry with the same name can't be reached. The pointer aims
// into sounds and dangles once that vector reallocates.
Sound* Audio_Manager::FindSound(const std::string& soundName) {
    for (Sound& s : sounds)
        if (s.name == soundName) return &s;
    return nullptr;
}

void Audio_Manager::play(const std::string& soundName) {
    Sound* s = FindSound(soundName);
    if (!s) return;
    if ((s->audioType == AudioType::Sound && soundMute) || (s->audioType == AudioType::Music && musicMute)) return;
    if (platform::AudioSource* src = s->Source.Get()) src->Play();
}

void Audio_Manager::stop(const std::string& soundName) {
    Sound* s = FindSound(soundName);
    if (!s) {
        platform::Log::Error("Sound with name " + soundName + " doesn't exist!");
        return;
    }
    if (platform::AudioSource* src = s->Source.Get()) src->Stop();
}

}  // namespace game

/*
 * Keeps the playing voices in one list: PlayOneShot and PlaySource build a voice, append it and
 * report it to the device, Tick advances it, and StopVoice removes it and reports the stop. Volume
 * and pitch are limited when a voice starts and, for player voices, again on each Tick. The device
 * pointer is never null, because a null argument is replaced by the recording device.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"

namespace platform {

void RegisterAudioTypes() { TypeRegistry::Get().Register<AudioSource>("AudioSource"); }

namespace {
// NaN needs its own test, as std::clamp would pass it through.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// A pitch of 0 holds the voice in place, since its time no longer advances.
float ValidPitch(float p) { return std::isnan(p) || p < 0.0f ? 0.0f : p; }
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::RegisterClip(const std::string& name, AudioClip clip) {
    if (clip.name.empty()) clip.name = name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

const AudioClip* AudioSystem::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = Clamp01(volume);
    device_->OnMasterVolume(masterVolume_);
}

AudioVoice AudioSystem::MakeVoice(const std::string& clipName) {
    AudioVoice v;
    v.id = nextVoice_++;
    if (nextVoice_ == 0) nextVoice_ = 1;  // 0 means "no voice"
    v.clipName = clipName;
    if (auto it = clips_.find(clipName); it != clips_.end()) {
        v.clip = it->second;
        v.duration = v.clip->duration;
    } else {
        v.duration = kMissingClipSeconds;
        if (reportedMissing_.insert(clipName).second)
            Log::Info("audio: no clip named \"" + clipName + "\"; it plays as silence");
    }
    return v;
}

void AudioSystem::Started(const AudioVoice& v, bool oneShot) {
    PlayRecord r;
    r.voice = v.id;
    r.clip = v.clipName;
    r.volume = v.volume;
    r.pitch = v.pitch;
    r.loop = v.loop;
    r.mute = v.mute;
    r.masterVolume = masterVolume_;
    r.oneShot = oneShot;
    device_->OnPlay(r);
}

uint32_t AudioSystem::PlayOneShot(const std::string& clipName, float volume, float pitch) {
    AudioVoice v = MakeVoice(clipName);
    v.volume = Clamp01(volume);
    v.pitch = ValidPitch(pitch);
    voices_.push_back(v);
    Started(v, true);
    return v.id;
}

uint32_t AudioSystem::PlaySource(const AudioSource& source, uint32_t currentVoice) {
    // Restarting keeps one voice per player, so a sound played twice never layers.
    StopVoice(currentVoice);
    AudioVoice v = MakeVoice(source.clip);
    v.volume = Clamp01(source.volume);
    v.pitch = ValidPitch(source.pitch);
    v.loop = source.loop;
    v.mute = source.mute;
    v.source = const_cast<AudioSource*>(&source);
    voices_.push_back(v);
    Started(v, false);
    return v.id;
}

AudioVoice* AudioSystem::FindVoiceMutable(uint32_t voice) {
    if (voice == 0) return nullptr;
    for (AudioVoice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioVoice* AudioSystem::FindVoice(uint32_t voice) const {
    return const_cast<AudioSystem*>(this)->FindVoiceMutable(voice);
}

void AudioSystem::StopVoice(uint32_t voice) {
    // An unknown or zero id returns before the device is told, so stopping a voice twice sends one
    // OnStop.
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const AudioVoice& v) { return voice != 0 && v.id == voice; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    device_->OnStop(voice);
}

void AudioSystem::StopAll() {
    std::vector<AudioVoice> stopping;
    // The list is emptied first, so voices() is already empty when the device gets each OnStop.
    stopping.swap(voices_);
    for (const AudioVoice& v : stopping) device_->OnStop(v.id);
}

void AudioSystem::Tick(float dt) {
    // The negated test also turns NaN into 0; player settings are still copied and the device
    // still updated.
    if (!(dt > 0.0f)) dt = 0.0f;
    std::vector<uint32_t> ended;
    for (AudioVoice& v : voices_) {
        // One-shots have an empty handle and skip this; a player voice ends if its player is gone
        // or now holds another id.
        if (!v.source.Id().IsNull()) {
            const AudioSource* s = v.source.Get();
            if (!s || s->voice() != v.id) {
                ended.push_back(v.id);
                continue;
            }
            v.volume = Clamp01(s->volume);
            v.pitch = ValidPitch(s->pitch);
            v.loop = s->loop;
            v.mute = s->mute;
        }
        v.time += dt * v.pitch;
        if (v.time >= v.duration) {
            // A 2 s loop at 2.3 s wraps to 0.3 s, keeping the overshoot. A zero duration ends
            // instead, as fmod by zero gives NaN.
            if (v.loop && v.duration > 0.0f)
                v.time = std::fmod(v.time, v.duration);
            else
                ended.push_back(v.id);
        }
    }
    // Stopping waits until here because StopVoice erases from voices_, which would invalidate the
    // loop above.
    for (uint32_t id : ended) StopVoice(id);
    device_->Update(*this);
}

}  // namespace platform

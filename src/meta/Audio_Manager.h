/*
 * Declares the catalogue entry, its category and the component that plays entries by name.
 * Describe exposes the entries as data, Start gives each one a source, and play and stop later
 * find the entry by its name. The category decides which of the two mute flags applies to a play
 * request.
 */
#pragma once
// The scene-wide player of named sounds. Every other component plays sounds by name through the single
// instance; each catalogue entry gets exactly one audio player, so playing a name again restarts it.
#include <string>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace platform {
class AudioSource;
}

namespace game {

enum class AudioType : int32_t { Music = 0, Sound = 1 };

struct Sound {
    std::string name;
    AudioType audioType = AudioType::Music;
    std::string Clip;
    // Filled in by Start and left out of Describe, since the source is made at run time.
    platform::Handle<platform::AudioSource> Source;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnStart = false;

    static void Describe(platform::FieldList<Sound>& f) {
        f.Add("name", &Sound::name)
            .Add("audioType", &Sound::audioType)
            .Add("Clip", &Sound::Clip)
            .Add("volume", &Sound::volume)
            .Add("pitch", &Sound::pitch)
            .Add("loop", &Sound::loop)
            .Add("playOnStart", &Sound::playOnStart);
    }
};

class Audio_Manager final : public platform::Component {
public:
    // Awake claims this only while it reads empty, so the first player keeps it when a second one
    // appears.
    static inline platform::Handle<Audio_Manager> instance;

    std::vector<Sound> sounds;
    bool soundMute = false;
    bool musicMute = false;

    static void Describe(platform::FieldList<Audio_Manager>& f) {
        f.Add("sounds", &Audio_Manager::sounds)
            .Add("soundMute", &Audio_Manager::soundMute)
            .Add("musicMute", &Audio_Manager::musicMute);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void play(const std::string& soundName);
    void stop(const std::string& soundName);

    // Empties the static handle, which isn't tied to the lifetime of one component.
    static void ResetStatics() { instance.Reset(); }

private:
    // Returns null when no entry has that name; play ignores this quietly, while stop logs an
    // error.
    Sound* FindSound(const std::string& soundName);
};

}  // namespace game

// Pairs the enumerators with their text names, so a value added to AudioType needs a row here to
// have one.
template <>
struct platform::EnumNames<game::AudioType> {
    static constexpr std::pair<const char*, game::AudioType> values[] = {{"Music", game::AudioType::Music},
                                                                         {"Sound", game::AudioType::Sound}};
};

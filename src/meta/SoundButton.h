#pragma once
// The sound on/off toggle. Off silences the whole game through the engine's master volume (sounds still
// start, inaudibly). The choice is stored as 0 for on and 1 for off, so a fresh install starts with sound.
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace game {

class SoundButton final : public platform::Component {
public:
    // Sound on; lives for the whole process and takes the stored choice whenever a toggle is created.
    static inline bool state = false;

    platform::Handle<platform::Image> image;
    std::string soundOnSprite, soundOffSprite;
    platform::Handle<platform::GameObject> soundsParent;

    static void Describe(platform::FieldList<SoundButton>& f) {
        f.Add("image", &SoundButton::image)
            .Add("soundOnSprite", &SoundButton::soundOnSprite)
            .Add("soundOffSprite", &SoundButton::soundOffSprite)
            .Add("soundsParent", &SoundButton::soundsParent)
            .Method("SwitchSoundState", &SoundButton::SwitchSoundState);
    }

    void Awake() override;
    void SwitchSoundState();
    static bool IsSoundOn() { return state; }

    static void ResetStatics() { state = false; }

private:
    void Apply(bool on);
};

}  // namespace game

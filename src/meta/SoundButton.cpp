/*
 * Creation and toggling both go through Apply, which keeps master volume, shared flag and sprite
 * in step; only a toggle then writes the choice back to the store.
 */
#include "meta/SoundButton.h"

#include "core/ProgressStore.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Image.h"

namespace game {

void SoundButton::Awake() { Apply(ProgressStore::GetSoundState() == 0); }

void SoundButton::Apply(bool on) {
    engine().audio().SetMasterVolume(on ? 1.0f : 0.0f);
    state = on;
    if (platform::Image* i = image.Get()) i->sprite = on ? soundOnSprite : soundOffSprite;
}

void SoundButton::SwitchSoundState() {
    Apply(!state);
    ProgressStore::SetSoundState(state ? 0 : 1);
}

}  // namespace game

/*
 * Creation and toggling both go through Apply, which sets the shared flag and the sprite; only a
 * toggle writes to the store.
 */
#include "meta/ShockButton.h"

#include "core/ProgressStore.h"
#include "platform/ui/Image.h"

namespace game {

void ShockButton::Awake() { Apply(ProgressStore::GetShock() == 0); }

void ShockButton::Apply(bool on) {
    state = on;
    if (platform::Image* i = image.Get()) i->sprite = on ? shockOnSprite : shockOffSprite;
}

void ShockButton::SwitchShockState() {
    Apply(!state);
    ProgressStore::SetShock(state ? 0 : 1);
}

}  // namespace game

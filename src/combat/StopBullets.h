#pragma once
// The stop barrier: when the squad (tagged "Player") touches it, the squad's fire-rate clock is switched
// off for the rest of the level. A bullet gate passed afterwards still fires its one volley.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class StopBullets final : public platform::Component {
public:
    static void Describe(platform::FieldList<StopBullets>& f) { f.Method("PlaySounds", &StopBullets::PlaySounds); }

    void OnContact(const platform::Contact& contact) override;
    // Plays "Crowd"; offered to a scene-side trigger.
    void PlaySounds();
};

}  // namespace game

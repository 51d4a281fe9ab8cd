#pragma once
// The squad has no hit points: the first touch by an object tagged "Enemies" ends the run with heavy
// haptics, the squad object removed and the game-over screen. Only a touch during a live run counts (GAME
// state, finish not yet reached), and only the first: enemies that still charge during the finish delay,
// or several arriving in the same physics step, cannot open the game-over screen again.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace game {

class PlayerHealth final : public platform::Component {
public:
    bool targeted = false;
    bool dead = false;

    static void Describe(platform::FieldList<PlayerHealth>& f) {
        f.Add("targeted", &PlayerHealth::targeted).Method("SetAsTarget", &PlayerHealth::SetAsTarget);
    }

    void OnContact(const platform::Contact& contact) override;

    void SetAsTarget() { targeted = true; }
    bool IsTargeted() const { return targeted; }
};

}  // namespace game

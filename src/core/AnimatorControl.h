#pragma once
// Sets the squad's animation parameters: "Move" (1 running, 0 idle), "PlayerWin" and "Roll". Nothing
// resets the two poses; a new scene load starts from the controller's defaults.
#include "platform/data/TypeRegistry.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"

namespace game {

class AnimatorControl final : public platform::Component {
public:
    platform::Handle<platform::Animator> animator;

    static void Describe(platform::FieldList<AnimatorControl>& f);

    void PlayerRunning();
    void PlayerIdle();
    void PlayerWin();
    void PlayerRoll();
};

}  // namespace game

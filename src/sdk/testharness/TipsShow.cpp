/*
 * Runs the delayed hide as a scheduler routine started for this component, so StartHiding returns
 * without waiting.
 */
#include "sdk/testharness/TipsShow.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Scheduler.h"

namespace game {

void TipsShow::StartHiding() { engine().scheduler().StartRoutine(this, HideLater()); }

platform::Routine TipsShow::HideLater() {
    co_await platform::WaitSeconds{kHideSeconds};
    gameObject()->SetActive(false);
}

}  // namespace game

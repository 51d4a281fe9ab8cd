#include "meta/RewardedAction.h"

#include "platform/scene/Object.h"
#include "sdk/MineSDKManager.h"

namespace game {

void RewardedAction::Show() {
    // The video may report back after a scene load; a handler of a removed component does nothing.
    platform::Handle<RewardedAction> self(this);
    MineSDKManager::Instance().ShowReward([self] {
        if (RewardedAction* r = self.Get()) r->onRewarded.Invoke();
    });
}

}  // namespace game

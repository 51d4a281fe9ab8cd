#include "meta/CoinPanel.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace game {

void CoinPanel::CoinsAnimation() {
    platform::GameObject* target = ObjforAnimation.Get();
    if (!target) return;
    // The completion may come after this panel is gone (scene reload mid-pulse): hold it weakly.
    platform::Handle<CoinPanel> self(this);
    engine().tweens().ScaleTo(target, scale, time).SetEase(ease).OnComplete([self] {
        if (CoinPanel* p = self.Get()) p->ResetSize();
    });
}

void CoinPanel::ResetSize() {
    if (platform::GameObject* target = ObjforAnimation.Get()) target->transform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace game

#include "meta/Tips.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace game {

void Tips::Show() {
    tipsTimer = kShowSeconds;
    if (platform::GameObject* panel = tips.Get()) panel->SetActive(true);
}

void Tips::Update() {
    // A notice shown some other way (timer not running) is left as it is.
    if (tipsTimer <= 0.0f) return;
    tipsTimer -= engine().time().deltaTime;
    if (tipsTimer <= 0.0f)
        if (platform::GameObject* panel = tips.Get()) panel->SetActive(false);
}

}  // namespace game

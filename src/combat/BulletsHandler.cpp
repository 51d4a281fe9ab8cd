#include "combat/BulletsHandler.h"

#include "combat/ShootControl.h"
#include "core/UIManager.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace game {

void BulletsHandler::Describe(platform::FieldList<BulletsHandler>& f) {
    f.Add("shootRate", &BulletsHandler::shootRate)
        .Add("timer", &BulletsHandler::timer)
        .Add("bulletsCount", &BulletsHandler::bulletsCount)
        .Add("shootControl", &BulletsHandler::shootControl);
}

void BulletsHandler::Start() {
    if (ShootControl* sc = engine().scene().FindObjectOfType<ShootControl>()) shootControl = sc;
}

void BulletsHandler::Update() {
    if (!UIManager::IsGame()) return;
    timer -= engine().time().deltaTime;
    // One volley at most per frame; the interval runs from the previous deadline, not from now.
    if (timer <= 0.0f) {
        Shoot(bulletsCount);
        timer += shootRate;
    }
}

void BulletsHandler::Shoot(int32_t bulletCount) {
    bulletsCount = bulletCount;
    // A gate can be passed in the very step the squad's components start; find the muzzles then.
    if (!shootControl)
        if (ShootControl* sc = engine().scene().FindObjectOfType<ShootControl>()) shootControl = sc;
    ShootControl* sc = shootControl.Get();
    if (!sc) return;
    switch (bulletCount) {
        case 1: sc->SpwanningBulletsSingle(); break;
        case 2: sc->SpwanBulletsDouble(); break;
        case 3: sc->SpwanBulletsTripple(); break;
        case 4: sc->SpwanBulletsFour(); break;
        case 5: sc->SpwanBulletsFive(); break;
        case 6: sc->SpwanBulletsSix(); break;
        case 7: sc->SpwanBulletsSeven(); break;
        default: break;  // outside 1..7 the squad is silent until the next gate
    }
}

}  // namespace game

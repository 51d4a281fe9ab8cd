#pragma once
// Turns a volley into bullets: one copy of the bullet template at each of the first N of seven muzzle
// points ("ShootPoint1".."ShootPoint7"), with the muzzle's world position and rotation, under
// "BulletParent"; then the shot sound, once per volley. The named objects are looked up when the scene
// starts.
#include <array>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
}

namespace game {

class ShootControl final : public platform::Component {
public:
    static constexpr int kMuzzles = 7;

    std::string bulletSound;
    platform::TemplateRef shootVFX;  // the bullet template
    // Muzzle points and the bullets' parent, found by name when the component starts.
    platform::Handle<platform::GameObject> shootPoint1, shootPoint2, shootPoint3, shootPoint4, shootPoint5,
        shootPoint6, shootPoint7;
    platform::Handle<platform::GameObject> bulletParent;

    static void Describe(platform::FieldList<ShootControl>& f);

    void Start() override;

    void SpwanningBulletsSingle() { SpawnVolley(1); }
    void SpwanBulletsDouble() { SpawnVolley(2); }
    void SpwanBulletsTripple() { SpawnVolley(3); }
    void SpwanBulletsFour() { SpawnVolley(4); }
    void SpwanBulletsFive() { SpawnVolley(5); }
    void SpwanBulletsSix() { SpawnVolley(6); }
    void SpwanBulletsSeven() { SpawnVolley(7); }

private:
    std::array<platform::Handle<platform::GameObject>*, kMuzzles> Muzzles();
    void SpawnVolley(int count);
    bool reported_ = false;  // a missing muzzle or template is logged once, not every volley
};

}  // namespace game

/*
 * Fires volleys of one to seven bullets, each from its own muzzle object. Start overwrites the
 * handles with the objects found under the expected names and leaves the loaded value in place
 * where a name is not found. The public volley methods all end in SpawnVolley, which walks the
 * table built by Muzzles, creates a bullet at each muzzle that resolves and finishes with the shot
 * sound. The handles must be filled, by the scene data or by Start, before a volley can produce
 * bullets.
 */
#include "combat/ShootControl.h"

#include "meta/Audio_Manager.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace game {

void ShootControl::Describe(platform::FieldList<ShootControl>& f) {
    f.Add("bulletSound", &ShootControl::bulletSound)
        .Add("shootVFX", &ShootControl::shootVFX)
        .Add("shootPoint1", &ShootControl::shootPoint1)
        .Add("shootPoint2", &ShootControl::shootPoint2)
        .Add("shootPoint3", &ShootControl::shootPoint3)
        .Add("shootPoint4", &ShootControl::shootPoint4)
        .Add("shootPoint5", &ShootControl::shootPoint5)
        .Add("shootPoint6", &ShootControl::shootPoint6)
        .Add("shootPoint7", &ShootControl::shootPoint7)
        .Add("bulletParent", &ShootControl::bulletParent)
        .Method("SpwanningBulletsSingle", &ShootControl::SpwanningBulletsSingle)
        .Method("SpwanBulletsDouble", &ShootControl::SpwanBulletsDouble)
        .Method("SpwanBulletsTripple", &ShootControl::SpwanBulletsTripple)
        .Method("SpwanBulletsFour", &ShootControl::SpwanBulletsFour)
        .Method("SpwanBulletsFive", &ShootControl::SpwanBulletsFive)
        .Method("SpwanBulletsSix", &ShootControl::SpwanBulletsSix)
        .Method("SpwanBulletsSeven", &ShootControl::SpwanBulletsSeven);
}

// Hands out pointers to the members, not copies, so Start can write through the table and
// SpawnVolley reads the same fields. The order is the muzzle number: index 0 is shootPoint1.
std::array<platform::Handle<platform::GameObject>*, ShootControl::kMuzzles> ShootControl::Muzzles() {
    return {&shootPoint1, &shootPoint2, &shootPoint3, &shootPoint4, &shootPoint5, &shootPoint6, &shootPoint7};
}

void ShootControl::Start() {
    platform::Scene& scene = engine().scene();
    auto muzzles = Muzzles();
    for (int i = 0; i < kMuzzles; ++i)
        if (platform::GameObject* go = scene.Find("ShootPoint" + std::to_string(i + 1))) *muzzles[i] = go;
    if (platform::GameObject* go = scene.Find("BulletParent")) bulletParent = go;
}

void ShootControl::SpawnVolley(int count) {
    auto muzzles = Muzzles();
    platform::GameObject* parent = bulletParent.Get();
    // Without a template or a parent the whole volley is dropped, its sound included.
    if (!shootVFX.doc || !parent) {
        if (!reported_)
            platform::Log::Error("ShootControl on \"" + gameObject()->name + "\": " +
                                 (!shootVFX.doc ? "no bullet template (shootVFX)" : "no object \"BulletParent\"") +
                                 "; the squad cannot fire");
        reported_ = true;
        return;
    }
    platform::Scene& scene = engine().scene();
    // A count of 3 uses indices 0 to 2; the second bound keeps a larger count inside the table.
    for (int i = 0; i < count && i < kMuzzles; ++i) {
        platform::GameObject* muzzle = muzzles[i]->Get();
        if (!muzzle) {
            // The flag is shared with the check above, so only the first problem met is logged. A
            // missing muzzle costs just its own bullet: with the second absent, a volley of 3
            // still fires from the first and third.
            if (!reported_)
                platform::Log::Error("ShootControl on \"" + gameObject()->name + "\": no object \"ShootPoint" +
                                     std::to_string(i + 1) + "\"; that muzzle stays silent");
            reported_ = true;
            continue;
        }
        engine().assets().Instantiate(*shootVFX.doc, scene, muzzle->transform().position(),
                                      muzzle->transform().rotation(), &parent->transform());
    }
    if (Audio_Manager* audio = Audio_Manager::instance.Get()) audio->play(bulletSound);
}

}  // namespace game

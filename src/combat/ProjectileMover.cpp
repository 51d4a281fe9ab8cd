/*
 * Drives a bullet from its muzzle flash to its removal. Start fills the body and player handles
 * and schedules the lifetime limit; FixedUpdate then renews the velocity from the current facing,
 * while Update measures the distance to the player. OnContact zeroes speed, which makes
 * FixedUpdate leave the body alone, and with a hit template it also spawns the effect, frees the
 * trail parts and destroys the bullet. Spawned effects and freed parts are handed to TimedRemoval,
 * because the bullet is no longer there to clean them up.
 */
#include "combat/ProjectileMover.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "combat/TimedRemoval.h"
#include "platform/Engine.h"
#include "platform/data/AssetLibrary.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/time/Scheduler.h"

namespace game {

namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// The shortest turn that takes direction `from` onto direction `to` (both non-zero).
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    from = glm::normalize(from);
    to = glm::normalize(to);
    const float d = glm::dot(from, to);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    // Near this case 1 + d and the cross product both approach zero, so the general formula below
    // would normalise a quaternion of almost no length.
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        // Crossing with x gives nothing when `from` lies along x itself; y is then perpendicular
        // and yields a usable axis.
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(from, to);
    // (1 + cos, axis * sin) points the same way as the half-angle quaternion, so normalising is
    // enough and no trigonometry is needed. From +z to +x, d is 0 and c is (0, 1, 0), which gives
    // (1, 0, 1, 0) / sqrt(2), a quarter turn about y.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}
}  // namespace

void ProjectileMover::Describe(platform::FieldList<ProjectileMover>& f) {
    f.Add("speed", &ProjectileMover::speed)
        .Add("hitOffset", &ProjectileMover::hitOffset)
        .Add("destroyRange", &ProjectileMover::destroyRange)
        .Add("UseFirePointRotation", &ProjectileMover::UseFirePointRotation)
        .Add("rotationOffset", &ProjectileMover::rotationOffset)
        .Add("hit", &ProjectileMover::hit)
        .Add("flash", &ProjectileMover::flash)
        .Add("Detached", &ProjectileMover::Detached)
        .Add("rb", &ProjectileMover::rb)
        .Add("distanceFromPlayer", &ProjectileMover::distanceFromPlayer)
        .Add("player", &ProjectileMover::player);
}

void ProjectileMover::Start() {
    if (auto* body = GetComponent<platform::Rigidbody>()) rb = body;
    platform::Scene& scene = engine().scene();
    if (flash.doc) {
        platform::GameObject* fx =
            engine().assets().Instantiate(*flash.doc, scene, transform()->position(), glm::quat(1, 0, 0, 0));
        if (fx) {
            // Only the forward axis is taken over from the bullet, as a turn from the effect's own forward.
            fx->transform().SetRotation(FromToRotation(kForward, transform()->forward()));
            TimedRemoval::DestroyAfter(fx, TimedRemoval::EffectDuration(fx));
        }
    }
    engine().scheduler().Invoke(this, kLifetimeSeconds, [this] { engine().scene().Destroy(gameObject()); });
    if (platform::GameObject* p = scene.Find("Player")) player = p;
}

void ProjectileMover::FixedUpdate() {
    if (speed != 0.0f)
        if (platform::Rigidbody* body = rb.Get()) body->velocity = transform()->forward() * speed;
}

void ProjectileMover::Update() {
    platform::GameObject* p = player.Get();
    if (!p) return;  // the squad is gone: only the lifetime rule removes the bullet
    distanceFromPlayer = glm::distance(transform()->position(), p->transform().position());
    if (distanceFromPlayer >= destroyRange) engine().scene().Destroy(gameObject());
}

void ProjectileMover::OnContact(const platform::Contact& contact) {
    speed = 0.0f;
    // A stopped body would otherwise keep its last velocity.
    if (platform::Rigidbody* body = rb.Get()) body->velocity = glm::vec3(0.0f);
    // A bullet already being destroyed stops here, so a second contact in the same step spawns no
    // second effect.
    if (!hit.doc || gameObject()->destroying()) return;

    const platform::ContactPoint cp = contact.points.empty() ? platform::ContactPoint{transform()->position()}
                                                             : contact.points.front();
    // Normalising a zero vector would produce NaN, so a contact without a usable normal is treated
    // as a hit on level ground.
    const glm::vec3 normal = glm::length(cp.normal) > 0.0f ? glm::normalize(cp.normal) : kUp;
    const glm::quat rot = FromToRotation(kUp, normal);
    const glm::vec3 pos = cp.point + normal * hitOffset;

    platform::Scene& scene = engine().scene();
    if (platform::GameObject* fx = engine().assets().Instantiate(*hit.doc, scene, pos, rot)) {
        // Each branch replaces the rotation given at creation. The first turns the bullet's own
        // rotation half round about y, the second takes rotationOffset as the complete rotation
        // and ignores the surface, and the last looks at the point one unit out along the normal.
        if (UseFirePointRotation)
            fx->transform().SetRotation(transform()->rotation() * platform::QuatFromEuler({0.0f, 180.0f, 0.0f}));
        else if (rotationOffset != glm::vec3(0.0f))
            fx->transform().SetRotation(platform::QuatFromEuler(rotationOffset));
        else
            fx->transform().LookAt(cp.point + normal);
        TimedRemoval::DestroyAfter(fx, TimedRemoval::EffectDuration(fx));
    }
    // Trails are cut loose in list order and fade on their own before they are removed.
    for (const auto& part : Detached) {
        platform::GameObject* go = part.Get();
        if (!go) continue;
        // Has to happen before the bullet is destroyed, or the part would be removed along with
        // its parent.
        go->transform().SetParent(nullptr, true);
        TimedRemoval::DestroyAfter(go, TimedRemoval::EffectFadeTime(go));
    }
    scene.Destroy(gameObject());
}

}  // namespace game


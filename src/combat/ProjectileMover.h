#pragma once
// Flies a bullet straight along its forward axis and removes it.
//
// A bullet lives until the first of: a contact while a hit effect is configured (the effect is spawned at
// the contact, the trail parts in Detached are cut loose so they can fade, the bullet goes), 5 seconds,
// or being destroyRange or farther from the squad. Without a hit effect a contact only stops it. Effects
// are independent objects with their own timed removal.
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace platform {
class GameObject;
class Rigidbody;
}  // namespace platform

namespace game {

class ProjectileMover final : public platform::Component {
public:
    static constexpr float kLifetimeSeconds = 5.0f;

    float speed = 15.0f;  // along the bullet's forward axis; 0 after the first contact
    float hitOffset = 0.0f;
    float destroyRange = 60.0f;  // the template sets the real range; 0 would remove every bullet at once
    bool UseFirePointRotation = false;
    glm::vec3 rotationOffset{0.0f};
    platform::TemplateRef hit;    // optional hit effect
    platform::TemplateRef flash;  // optional muzzle flash
    std::vector<platform::Handle<platform::GameObject>> Detached;
    platform::Handle<platform::Rigidbody> rb;
    float distanceFromPlayer = std::numeric_limits<float>::infinity();
    platform::Handle<platform::GameObject> player;

    static void Describe(platform::FieldList<ProjectileMover>& f);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnContact(const platform::Contact& contact) override;
};

}  // namespace game

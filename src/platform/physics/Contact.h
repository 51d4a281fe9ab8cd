#pragma once
// What a contact callback receives: the other object and collider, and where the two touch.
#include <glm/glm.hpp>
#include <vector>

namespace platform {

class GameObject;
class Collider;

struct ContactPoint {
    glm::vec3 point{0.0f};               // on the other collider's surface (where a hit effect belongs)
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // points from the other collider toward this one
    float separation = 0.0f;             // negative while penetrating
};

struct Contact {
    GameObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> points;  // at least one
    glm::vec3 relativeVelocity{0.0f};  // this object's velocity minus the other's (rigid bodies only)
};

}  // namespace platform

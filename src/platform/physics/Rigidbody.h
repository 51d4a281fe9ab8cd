#pragma once
// Moves its object each fixed step: position += velocity * dt (velocity first gains gravity when
// useGravity is on). Kinematic bodies are not moved; game code moves them. There are no forces and no
// collision response: the body only makes its object move, and lets the physics world sweep the
// colliders on it and below it from the old position to the new one, so a fast body cannot pass through
// a thin collider between two steps.
#include <cstddef>
#include <glm/glm.hpp>

#include "platform/data/TypeRegistry.h"

namespace platform {

class PhysicsWorld;

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    glm::vec3 velocity{0.0f};  // world units per second
    bool isKinematic = false;
    bool useGravity = false;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<Rigidbody>& f) {
        f.Add("velocity", &Rigidbody::velocity)
            .Add("isKinematic", &Rigidbody::isKinematic)
            .Add("useGravity", &Rigidbody::useGravity);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    size_t index_ = 0;
};

}  // namespace platform

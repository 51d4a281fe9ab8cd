#pragma once
// Base of the collision shapes attached to scene objects (BoxCollider, SphereCollider, CapsuleCollider).
//
// A collider is in the physics world while it is enabled on an object that is active in the hierarchy: it
// joins in OnEnable and leaves in OnDisable (or its destructor), so switching it off, deactivating its
// object or destroying it removes it at once from contacts and queries. It follows its object's world
// pose (position, rotation, lossy scale) with `center` as an offset in the object's local space. There is
// no collision response: solids and triggers both only report contacts; `isTrigger` is data for the game.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/data/TypeRegistry.h"

namespace platform {

class PhysicsWorld;

enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;

    glm::vec3 center{0.0f};  // local offset of the shape from the object's origin
    bool isTrigger = false;

    ColliderShape shape() const { return shape_; }
    // True while the collider takes part in contacts and queries.
    bool inWorld() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderShape shape);

    // The fields every collider type shares; each concrete type calls this from its Describe.
    template <class T>
    static void DescribeCollider(FieldList<T>& f) {
        f.Add("center", static_cast<glm::vec3 T::*>(&Collider::center))
            .Add("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    }

private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    uint64_t serial_;  // creation order: orders contact delivery so headless runs repeat
    PhysicsWorld* world_ = nullptr;
    uint32_t slot_ = 0;
};

}  // namespace platform

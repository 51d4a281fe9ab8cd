#pragma once
// An oriented box: `size` is its full extent along the object's local axes, before the object's scale.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    glm::vec3 size{1.0f};

    static void Describe(FieldList<BoxCollider>& f) {
        DescribeCollider(f);
        f.Add("size", &BoxCollider::size);
    }
};

}  // namespace platform

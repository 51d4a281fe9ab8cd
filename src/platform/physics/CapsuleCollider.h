#pragma once
// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the full length including
// both caps; a height below twice the radius makes it a sphere. Scale along the axis stretches the height,
// the larger of the two other scale axes applies to the radius.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;

    static void Describe(FieldList<CapsuleCollider>& f) {
        DescribeCollider(f);
        f.Add("radius", &CapsuleCollider::radius)
            .Add("height", &CapsuleCollider::height)
            .Add("direction", &CapsuleCollider::direction);
    }
};

}  // namespace platform

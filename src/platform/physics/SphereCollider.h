#pragma once
// A sphere; the object's scale applies by its largest axis, so a scaled sphere stays a sphere.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    float radius = 0.5f;

    static void Describe(FieldList<SphereCollider>& f) {
        DescribeCollider(f);
        f.Add("radius", &SphereCollider::radius);
    }
};

}  // namespace platform

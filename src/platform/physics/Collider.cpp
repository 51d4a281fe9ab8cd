/*
 * Joins a collider to the physics world on enable and removes it on disable or destruction; a null
 * world_ makes a second removal do nothing.
 */
#include "platform/physics/Collider.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
uint64_t gNextSerial = 0;  // main thread only, like every component
}

Collider::Collider(ColliderShape shape) : shape_(shape), serial_(++gNextSerial) {}

Collider::~Collider() {
    if (world_) world_->Remove(this);
}

void Collider::OnEnable() { engine().physics().Add(this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(this);
}

}  // namespace platform

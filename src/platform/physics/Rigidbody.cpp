/*
 * Joins the engine's physics world on enable and leaves it through world_ on disable or, if still
 * set, on destruction.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody::OnEnable() { engine().physics().AddBody(this); }

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

}  // namespace platform

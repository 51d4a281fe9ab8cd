#pragma once
// Collision detection for the scene: colliders, rigid bodies, the layer matrix, contacts and queries.
//
// Built on Bullet's collision world, which stays inside PhysicsWorld.cpp. The engine owns one world and
// calls Step once per fixed step, after the FixedUpdate callbacks. A step:
//   1. moves every non-kinematic Rigidbody: velocity += gravity * dt (if useGravity), then
//      position += velocity * dt
//   2. brings the colliders whose transform, layer or shape changed up to date in Bullet; a collider moved
//      by its body further than a fraction of its own thickness is swept from its old position, so a fast
//      bullet still meets a thin target it would have jumped over
//   3. runs the broadphase and narrowphase and collects the collider pairs touching now (a contact point at
//      a distance of at most kTouchDistance, or a hit of the sweep)
//   4. for each pair that was not touching at the previous step, calls OnContact on every component of
//      both objects (enabled or not, as the contact is news about the object), in the creation order of
//      the colliders: first the earlier-created collider's object, then the other one. A pair is skipped
//      when, by the time its turn comes, either collider has been switched off or its object deactivated
//      by an earlier callback; within a pair the second object is skipped in the same way if the first
//      object's callbacks switched it off. Destroying an object skips nothing: destruction waits for the
//      end of the frame, so the object still takes part in every contact that began in this step.
// Nothing of the game runs inside Bullet: contacts are collected first and delivered after detection.
//
// Layers 0..31 come from GameObject::layer; SetLayerCollision filters pairs in the broadphase (all layers
// collide by default). Colliders of one object never contact each other. OverlapSphere and Raycast see
// the colliders where their objects are at the moment of the call.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/Contact.h"

namespace platform {

class Engine;
class Collider;
class Rigidbody;
struct PhysicsEntry;  // a collider's Bullet side, private to PhysicsWorld.cpp

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal of the hit collider at the point
    float distance = 0.0f;   // from the ray's origin
};

class PhysicsWorld {
public:
    static constexpr int kLayerCount = 32;
    static constexpr float kTouchDistance = 1e-3f;  // closer than this counts as touching

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: integrate rigid bodies, detect collisions, deliver contact-began callbacks.
    void Step(float dt);

    // Symmetric: (a, b) and (b, a) are the same entry. Layers outside 0..31 are reported and ignored.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // Colliders in the world whose shape meets the sphere and whose object's layer is in layerMask, in
    // collider creation order. A negative radius finds nothing.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask = kAllLayers);
    // The nearest collider hit by the ray within maxDistance; direction need not be normalised. A ray that
    // starts inside a collider does not hit that collider.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask = kAllLayers,
                 RaycastHit* hit = nullptr);

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    size_t colliderCount() const { return colliderCount_; }
    size_t rigidbodyCount() const { return bodies_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Add(Collider* c);
    void Remove(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void SyncAll(bool stepping);
    void SyncEntry(PhysicsEntry& e, bool stepping);
    void Collect();
    bool Sweep(const PhysicsEntry& a, const PhysicsEntry& b);
    bool Live(const Collider* c) const;
    // Calls OnContact on self's object for the began pair `index`; toA tells which side self is.
    void Deliver(size_t index, bool toA, Collider* self, Collider* other);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody*> bodies_;
    size_t colliderCount_ = 0;
    float stepDelta_ = 0.02f;
    Contact scratch_;  // reused for every delivery
};

// Registers BoxCollider, SphereCollider, CapsuleCollider and Rigidbody with the type registry.
void RegisterPhysicsTypes();

}  // namespace platform

#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

constexpr float kAabbMargin = 0.01f;    // keeps touching (distance 0) neighbours in the broadphase
constexpr float kMinExtent = 1e-4f;     // degenerate sizes still make a valid shape
constexpr float kSweepFraction = 0.5f;  // sweep once a step moves a collider this share of its thickness

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A pair of colliders by creation serial, the earlier one first.
struct PairKey {
    uint64_t a = 0, b = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// One touching point as seen from the earlier collider A; normal points from B toward A.
struct RawPoint {
    glm::vec3 onA, onB, normal;
    float separation;
};

struct BeganPair {
    PairKey key;
    Handle<Collider> a, b;
    uint32_t firstPoint = 0, pointCount = 0;
    glm::vec3 relativeVelocity{0.0f};  // of A relative to B
};

// The objects that rigid bodies moved in this step, with how far: an open-addressing table keyed by the
// object's address, so that every changed collider finds its carrier in constant time. Slots carry the
// step's stamp instead of being cleared.
class MovedObjects {
public:
    void Begin(size_t bodies) {
        ++stamp_;
        count_ = 0;
        size_t capacity = 16;
        while (capacity < 2 * bodies) capacity <<= 1;
        if (capacity > slots_.size()) {
            slots_.assign(capacity, Slot{});
            stamp_ = 1;
        }
        mask_ = slots_.size() - 1;
    }
    // Two bodies on one object both move it: the object went the sum of their steps.
    void Add(const GameObject* object, const glm::vec3& delta) {
        for (size_t i = Hash(object);; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.stamp != stamp_) {
                s = {object, delta, stamp_};
                ++count_;
                return;
            }
            if (s.object == object) {
                s.delta += delta;
                return;
            }
        }
    }
    const glm::vec3* Find(const GameObject* object) const {
        for (size_t i = Hash(object);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.stamp != stamp_) return nullptr;
            if (s.object == object) return &s.delta;
        }
    }
    bool empty() const { return count_ == 0; }

private:
    struct Slot {
        const GameObject* object = nullptr;
        glm::vec3 delta{0.0f};
        uint64_t stamp = 0;
    };
    size_t Hash(const GameObject* object) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(object) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask_;
    }
    std::vector<Slot> slots_;
    size_t mask_ = 0, count_ = 0;
    uint64_t stamp_ = 0;
};

}  // namespace

struct PhysicsEntry {
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    Collider* collider = nullptr;
    GameObject* owner = nullptr;
    uint64_t serial = 0;
    // What Bullet has now, to skip colliders that did not change.
    bool fresh = true;
    uint64_t version = 0;
    int layer = INT_MIN;
    glm::vec3 center{0.0f}, dims{0.0f}, scale{0.0f};
    int direction = -1;
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // the world rotation Bullet's basis was built from
    float thickness = 0.0f;  // smallest half extent: how far it can move before it could skip a contact
    // This step only.
    glm::vec3 velocity{0.0f};
    btTransform sweepFrom;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // tight bounds of the last update, over the whole sweep
    bool swept = false;
    bool aabbExpanded = false;
    bool reported = false;  // bad layer or direction already logged
};

namespace {

PhysicsEntry* EntryOf(const btCollisionObject* o) { return static_cast<PhysicsEntry*>(o->getUserPointer()); }
PhysicsEntry* EntryOf(const btBroadphaseProxy* p) {
    return EntryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// True while the broadphase bounds of the two proxies (each entry's tight bounds grown by kAabbMargin)
// overlap. The pairs come from the tree, whose volumes are looser still (they reach ahead of movers); a
// pair that fails this test is more than twice the margin apart, so it can have no point within
// kTouchDistance and no sweep hit (the sweep needs its tight bounds to overlap), and needs no
// narrowphase. The proxies hold the bounds, so the entries are not touched for the many pairs that fail.
// Most pairs fail, in no order a branch predictor could learn: the three axes are compared at once.
bool Near(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
#if defined(__SSE__)
    // Apart on an axis where one's low end lies above the other's high end (the fourth lane is unused).
    const __m128 aLo = _mm_loadu_ps(a.m_aabbMin.m_floats), aHi = _mm_loadu_ps(a.m_aabbMax.m_floats);
    const __m128 bLo = _mm_loadu_ps(b.m_aabbMin.m_floats), bHi = _mm_loadu_ps(b.m_aabbMax.m_floats);
    const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(aLo, bHi), _mm_cmpgt_ps(bLo, aHi));
    return (_mm_movemask_ps(apart) & 7) == 0;
#else
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
#endif
}

// How much closer than touching the convex cast may stop and still report a hit: it ends once the shapes
// are within 0.01 of each other.
constexpr float kCastSlack = 0.02f;

// Whether a sphere can meet a box during their sweeps: only when the path of the sphere's centre, seen
// from the box, crosses the box grown by the radius (which holds their rounded sum). Most candidates miss
// it, and this is far cheaper than the cast. Sweeps only translate, so one basis serves both ends.
bool SphereMayHitBox(const PhysicsEntry& sphere, const PhysicsEntry& box) {
    const btTransform& boxTo = box.object.getWorldTransform();
    const btTransform& boxFrom = box.swept ? box.sweepFrom : boxTo;
    const btTransform& sphereTo = sphere.object.getWorldTransform();
    const btTransform& sphereFrom = sphere.swept ? sphere.sweepFrom : sphereTo;
    const btMatrix3x3& basis = boxTo.getBasis();
    const btVector3 p0 = (sphereFrom.getOrigin() - boxFrom.getOrigin()) * basis;  // into the box's frame
    const btVector3 p1 = (sphereTo.getOrigin() - boxTo.getOrigin()) * basis;
    const btScalar grow = static_cast<const btSphereShape&>(*sphere.shape).getRadius() + kCastSlack;
    const btVector3 half =
        static_cast<const btBoxShape&>(*box.shape).getHalfExtentsWithMargin() + btVector3(grow, grow, grow);
    btScalar along = 1;  // the whole segment
    btVector3 face;
    return btRayAabb(p0, p1, -half, half, along, face);
}

}  // namespace

struct PhysicsWorld::Impl {
    // Layer matrix and "one object never contacts itself", applied before a pair is even created.
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const PhysicsEntry* e0 = EntryOf(p0);
            const PhysicsEntry* e1 = EntryOf(p1);
            return e0 && e1 && e0->owner != e1->owner;
        }
    };

    Impl() {
        // Bullet's default treats sphere against box as two general convex shapes (GJK, then EPA once
        // they overlap); the dedicated test is several times cheaper, and bullets are spheres.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        dispatcher.registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // A leaf re-inserted into the tree looks for its pairs at once, so a step searches only around
        // the leaves that left their tree volumes; new leaves join without a search, and the next step
        // searches tree against tree once (see Join and Step).
        broadphase.m_deferedcollide = false;
        // A moving leaf's tree volume reaches ahead in the direction it moves, a few times its size, so
        // that a steady mover is re-inserted (and searched around) only every few steps.
        broadphase.setVelocityPrediction(8.0f);
        std::fill(std::begin(layerMasks), std::end(layerMasks), kAllLayers);
    }

    btDefaultCollisionConfiguration config;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btCollisionDispatcher dispatcher{&config};
    // Bullet's world, able to take an object with the broadphase bounds given instead of its shape's
    // tight ones (the same steps as addCollisionObject), so that joining inserts one leaf once.
    struct World : btCollisionWorld {
        using btCollisionWorld::btCollisionWorld;
        void AddWithBounds(btCollisionObject* o, const btVector3& lo, const btVector3& hi, int group, int mask) {
            o->setWorldArrayIndex(m_collisionObjects.size());
            m_collisionObjects.push_back(o);
            o->setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, o->getCollisionShape()->getShapeType(), o,
                                                                group, mask, m_dispatcher1));
        }
    };

    // Runs a change that creates a broadphase leaf without searching for its pairs; the step's detection
    // (this one's, when it comes from the step's own update of the colliders) searches tree against tree.
    template <typename F>
    void Join(F&& create) {
        const bool deferred = broadphase.m_deferedcollide;
        broadphase.m_deferedcollide = true;
        create();
        broadphase.m_deferedcollide = deferred;
        searchAll = true;
    }

    btDbvtBroadphase broadphase;
    World world{&dispatcher, &broadphase, &config};
    bool searchAll = false;  // leaves joined since the last step's search
    PairFilter filter;
    btVoronoiSimplexSolver simplex;
    btManifoldArray manifolds;

    std::vector<std::unique_ptr<PhysicsEntry>> slots;  // indexed by Collider::slot_
    std::vector<uint32_t> freeSlots;
    uint32_t layerMasks[kLayerCount];
    bool filterChanged = false;
    bool stepping = false;

    MovedObjects moved;  // objects their rigid bodies moved this step
    std::vector<PairKey> previous, current;
    std::vector<BeganPair> began;
    std::vector<RawPoint> points;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // The engine removes the scene first; whatever is still here is detached so it never calls back.
    for (auto& e : impl_->slots) {
        if (!e) continue;
        impl_->world.removeCollisionObject(&e->object);
        e->collider->world_ = nullptr;
    }
    impl_->slots.clear();
    for (Rigidbody* rb : bodies_) rb->world_ = nullptr;
}

// ---- layers ----

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("physics: SetLayerCollision: layers must be 0 to 31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    if (GetLayerCollision(a, b) == collide) return;
    uint32_t* m = impl_->layerMasks;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    impl_->filterChanged = true;  // applied to every collider before the next detection or query
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->layerMasks[a] >> b) & 1u;
}

// ---- colliders and bodies ----

namespace {

// Reads the collider's own fields into a comparable form: box size, (radius), or (radius, height).
glm::vec3 ShapeFields(const Collider& c, int& direction) {
    direction = 0;
    switch (c.shape()) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(c).size;
        case ColliderShape::Sphere:
            return {static_cast<const SphereCollider&>(c).radius, 0.0f, 0.0f};
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            direction = cap.direction;
            return {cap.radius, cap.height, 0.0f};
        }
    }
    return {};
}

// World pose of a point given in an object's local space, with the object's rotation and lossy scale.
// Walks the parents once with their local values: the same composition as Transform::localToWorld,
// without building the matrices.
void WorldPose(const Transform& t, const glm::vec3& localPoint, glm::vec3& point, glm::quat& rotation,
               glm::vec3& scale) {
    point = t.localPosition() + t.localRotation() * (t.localScale() * localPoint);
    rotation = t.localRotation();
    scale = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        point = p->localPosition() + p->localRotation() * (p->localScale() * point);
        rotation = p->localRotation() * rotation;
        scale *= p->localScale();
    }
}

// Brings one entry's shape and pose up to date; true when the pose or shape changed.
bool RefreshEntry(PhysicsEntry& e, btCollisionWorld& world, btDispatcher& dispatcher) {
    const Collider& c = *e.collider;
    const Transform& t = e.owner->transform();
    const uint64_t version = t.version();
    int direction = 0;
    const glm::vec3 fields = ShapeFields(c, direction);
    const bool fieldsChanged = e.fresh || fields != e.dims || direction != e.direction || c.center != e.center;
    if (!fieldsChanged && version == e.version) return false;
    e.version = version;

    glm::vec3 position, lossy;
    glm::quat rotation;
    WorldPose(t, c.center, position, rotation, lossy);
    const glm::vec3 scale = glm::abs(lossy);
    if (fieldsChanged || scale != e.scale) {
        e.dims = fields;
        e.direction = direction;
        e.center = c.center;
        e.scale = scale;
        std::unique_ptr<btConvexShape> shape;
        switch (c.shape()) {
            case ColliderShape::Box: {
                const glm::vec3 half = glm::max(glm::abs(fields * scale) * 0.5f, glm::vec3(kMinExtent));
                shape = std::make_unique<btBoxShape>(ToBt(half));  // keeps its margin inside the extents
                e.thickness = std::min({half.x, half.y, half.z});
                break;
            }
            case ColliderShape::Sphere: {
                const float r = std::max(std::abs(fields.x) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
                shape = std::make_unique<btSphereShape>(r);
                e.thickness = r;
                break;
            }
            case ColliderShape::Capsule: {
                int axis = direction;
                if (axis < 0 || axis > 2) {
                    if (!e.reported)
                        Log::Error("physics: CapsuleCollider on \"" + e.owner->name +
                                   "\": direction must be 0, 1 or 2, got " + std::to_string(direction) + "; using 1");
                    e.reported = true;
                    axis = 1;
                }
                const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
                const float r = std::max(std::abs(fields.x) * across, kMinExtent);
                const float length = std::abs(fields.y) * scale[axis];
                const float cylinder = std::max(length - 2.0f * r, 0.0f);
                if (axis == 0)
                    shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (axis == 1)
                    shape = std::make_unique<btCapsuleShape>(r, cylinder);
                else
                    shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                e.thickness = r;
                break;
            }
        }
        // Pairs keep their cached algorithms per shape: drop those before the old shape goes.
        if (btBroadphaseProxy* proxy = e.object.getBroadphaseHandle())
            world.getPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        e.object.setCollisionShape(shape.get());
        e.shape = std::move(shape);
    }
    // Most moves are translations: the basis is rebuilt only when the rotation it came from changed (bit
    // for bit, so the result is the same as rebuilding it every time).
    btTransform pose = e.object.getWorldTransform();
    if (std::memcmp(&rotation, &e.rotation, sizeof rotation) != 0) {
        pose.setRotation(ToBt(glm::normalize(rotation)));
        e.rotation = rotation;
    }
    pose.setOrigin(ToBt(position));
    e.object.setWorldTransform(pose);
    e.fresh = false;
    return true;
}

}  // namespace

void PhysicsWorld::Add(Collider* c) {
    if (c->world_ || !c->gameObject()) return;
    Impl& m = *impl_;
    auto e = std::make_unique<PhysicsEntry>();
    e->collider = c;
    e->owner = c->gameObject();
    e->serial = c->serial_;
    e->object.setUserPointer(e.get());
    e->object.setActivationState(DISABLE_DEACTIVATION);
    RefreshEntry(*e, m.world, m.dispatcher);
    // The layer's filter bits go in with the object, so that joining creates one broadphase proxy instead
    // of one that SyncEntry would re-create for them. A layer outside 0..31 is left to SyncEntry, which
    // reports it.
    int group = 0, mask = 0;
    if (const int layer = e->owner->layer; layer >= 0 && layer < kLayerCount) {
        e->layer = layer;
        group = static_cast<int>(1u << layer);
        mask = static_cast<int>(m.layerMasks[layer]);
    }
    btVector3 lo, hi;
    e->shape->getAabb(e->object.getWorldTransform(), lo, hi);
    e->lo = lo;
    e->hi = hi;
    const btVector3 margin(kAabbMargin, kAabbMargin, kAabbMargin);
    m.Join([&] { m.world.AddWithBounds(&e->object, lo - margin, hi + margin, group, mask); });
    PhysicsEntry* raw = e.get();
    uint32_t slot;
    if (!m.freeSlots.empty()) {
        slot = m.freeSlots.back();
        m.freeSlots.pop_back();
        m.slots[slot] = std::move(e);
    } else {
        slot = static_cast<uint32_t>(m.slots.size());
        m.slots.push_back(std::move(e));
    }
    c->world_ = this;
    c->slot_ = slot;
    ++colliderCount_;
    SyncEntry(*raw, false);
}

void PhysicsWorld::Remove(Collider* c) {
    if (c->world_ != this) return;
    Impl& m = *impl_;
    std::unique_ptr<PhysicsEntry> e = std::move(m.slots[c->slot_]);
    m.freeSlots.push_back(c->slot_);
    m.world.removeCollisionObject(&e->object);
    // Leaving the world ends its contacts: touching again later begins again.
    const uint64_t s = e->serial;
    std::erase_if(m.previous, [s](const PairKey& k) { return k.a == s || k.b == s; });
    c->world_ = nullptr;
    --colliderCount_;
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->world_) return;
    rb->world_ = this;
    rb->index_ = bodies_.size();
    bodies_.push_back(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (rb->world_ != this) return;
    Rigidbody* last = bodies_.back();
    bodies_[rb->index_] = last;
    last->index_ = rb->index_;
    bodies_.pop_back();
    rb->world_ = nullptr;
}

// Layer, pose, shape and (while stepping) the sweep of one entry, then its broadphase bounds.
void PhysicsWorld::SyncEntry(PhysicsEntry& e, bool stepping) {
    Impl& m = *impl_;
    e.swept = false;
    e.velocity = glm::vec3(0.0f);
    bool changed = false;

    if (e.owner->layer != e.layer) {
        e.layer = e.owner->layer;
        int layer = e.layer;
        if (layer < 0 || layer >= kLayerCount) {
            if (!e.reported)
                Log::Error("physics: object \"" + e.owner->name + "\" has layer " + std::to_string(layer) +
                           ", outside 0 to 31; its colliders use layer 0");
            e.reported = true;
            layer = 0;
        }
        btBroadphaseProxy* proxy = e.object.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = static_cast<int>(1u << layer);
        proxy->m_collisionFilterMask = static_cast<int>(m.layerMasks[layer]);
        m.Join([&] { m.world.refreshBroadphaseProxy(&e.object); });  // a new leaf with the new filter
        changed = true;
    }

    if (RefreshEntry(e, m.world, m.dispatcher)) {
        changed = true;
        if (stepping && !m.moved.empty()) {
            // The nearest moved object at or above this one carried the collider along.
            for (const Transform* t = &e.owner->transform(); t; t = t->parent()) {
                const glm::vec3* delta = m.moved.Find(t->gameObject());
                if (!delta) continue;
                e.velocity = *delta / stepDelta_;
                if (glm::length(*delta) > kSweepFraction * e.thickness) {
                    e.swept = true;
                    e.sweepFrom = e.object.getWorldTransform();
                    e.sweepFrom.setOrigin(e.sweepFrom.getOrigin() - ToBt(*delta));
                }
                break;
            }
        }
    }

    if (!changed && !e.aabbExpanded && !e.swept) return;
    btVector3 lo, hi;
    e.shape->getAabb(e.object.getWorldTransform(), lo, hi);
    if (e.swept) {
        btVector3 lo0, hi0;
        e.shape->getAabb(e.sweepFrom, lo0, hi0);
        lo.setMin(lo0);
        hi.setMax(hi0);
    }
    e.lo = lo;
    e.hi = hi;
    const btVector3 margin(kAabbMargin, kAabbMargin, kAabbMargin);
    m.world.getBroadphase()->setAabb(e.object.getBroadphaseHandle(), lo - margin, hi + margin, &m.dispatcher);
    e.aabbExpanded = e.swept;
}

void PhysicsWorld::SyncAll(bool stepping) {
    Impl& m = *impl_;
    if (m.filterChanged) {
        m.filterChanged = false;
        for (auto& e : m.slots)
            if (e) e->layer = INT_MIN;
    }
    for (size_t i = 0; i < m.slots.size(); ++i)
        if (PhysicsEntry* e = m.slots[i].get()) SyncEntry(*e, stepping);
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    if (m.stepping) {
        Log::Error("physics: Step called from inside a contact callback; ignored");
        return;
    }
    m.stepping = true;
    stepDelta_ = dt > 0.0f ? dt : Time::kFixedDeltaTime;

    m.moved.Begin(bodies_.size());
    for (Rigidbody* rb : bodies_) {
        if (rb->isKinematic) continue;
        if (rb->useGravity) rb->velocity += gravity * dt;
        const glm::vec3 delta = rb->velocity * dt;
        if (delta == glm::vec3(0.0f) || !Finite(delta)) continue;
        Transform& t = *rb->transform();
        if (t.parent())
            t.SetPosition(t.position() + delta);
        else
            t.SetLocalPosition(t.localPosition() + delta);
        m.moved.Add(rb->gameObject(), delta);
    }

    // After leaves joined, the whole tree is searched once (the moved leaves wait for that search
    // instead of looking around themselves first). A leaf made while the colliders are brought up to date
    // (a layer change) asks for that search too.
    m.broadphase.m_deferedcollide = m.searchAll;
    SyncAll(true);

    // Contacts are judged on this step's detection alone, never on points kept from earlier steps.
    for (int i = 0; i < m.dispatcher.getNumManifolds(); ++i)
        m.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    m.broadphase.m_deferedcollide = m.searchAll;
    m.searchAll = false;
    m.world.computeOverlappingPairs();
    m.broadphase.m_deferedcollide = false;
    Collect();

    for (size_t i = 0; i < m.began.size(); ++i) {
        const BeganPair& p = m.began[i];
        Collider* a = p.a.Get();
        Collider* b = p.b.Get();
        if (!Live(a) || !Live(b)) continue;
        Deliver(i, true, a, b);
        a = p.a.Get();
        b = p.b.Get();
        if (a && Live(b)) Deliver(i, false, b, a);
    }
    m.stepping = false;
}

// During the delivery of a step: a collider still takes part unless a callback switched it off or
// deactivated its object. Destruction takes effect at the end of the frame, so an object destroyed by a
// callback still hears (and is heard in) the rest of the contacts that began in this step: a bullet that
// removes itself on its first hit still damages every target it touched in that step. (Pairs whose
// object was already being destroyed before the step never get here: Collect leaves them out.)
bool PhysicsWorld::Live(const Collider* c) const {
    return c && c->world_ == this && c->gameObject()->activeInHierarchy();
}

// Linear sweep of the pair from where its bodies were to where they are; appends the first touch.
bool PhysicsWorld::Sweep(const PhysicsEntry& a, const PhysicsEntry& b) {
    Impl& m = *impl_;
    // The broadphase pairs loose bounds; most of its candidates fail on the tight swept bounds.
    if (!TestAabbAgainstAabb2(a.lo, a.hi, b.lo, b.hi)) return false;
    const int typeA = a.shape->getShapeType(), typeB = b.shape->getShapeType();
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE && !SphereMayHitBox(a, b)) return false;
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE && !SphereMayHitBox(b, a)) return false;
    const btTransform& toA = a.object.getWorldTransform();
    const btTransform& toB = b.object.getWorldTransform();
    btSubsimplexConvexCast cast(a.shape.get(), b.shape.get(), &m.simplex);
    btConvexCast::CastResult result;
    if (!cast.calcTimeOfImpact(a.swept ? a.sweepFrom : toA, toA, b.swept ? b.sweepFrom : toB, toB, result))
        return false;
    glm::vec3 normal = ToGlm(result.m_normal);  // from B toward A
    const float len = glm::length(normal);
    normal = len > 1e-6f ? normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 at = ToGlm(result.m_hitPoint);
    m.points.push_back({at, at, normal, 0.0f});
    return true;
}

void PhysicsWorld::Collect() {
    Impl& m = *impl_;
    m.current.clear();
    m.began.clear();
    m.points.clear();
    const btDispatcherInfo& info = m.world.getDispatchInfo();
    btBroadphasePairArray& pairs = m.world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (!Near(*pair.m_pProxy0, *pair.m_pProxy1)) continue;
        PhysicsEntry* a = EntryOf(pair.m_pProxy0);
        PhysicsEntry* b = EntryOf(pair.m_pProxy1);
        if (!a || !b || a->owner->destroying() || b->owner->destroying()) continue;
        // Bullet's narrowphase (algorithm, manifold, points), run here for the pairs that can touch.
        btCollisionDispatcher::defaultNearCallback(pair, m.dispatcher, info);
        if (a->serial > b->serial) std::swap(a, b);
        const PairKey key{a->serial, b->serial};
        const bool wasTouching = std::binary_search(m.previous.begin(), m.previous.end(), key);
        const auto first = static_cast<uint32_t>(m.points.size());
        bool touching = false;
        float deepest = 0.0f;       // most negative separation
        float alongMotion = -1.0f;  // largest cosine between a normal and A's motion relative to B
        glm::vec3 motion(0.0f);
        float motionLength = 0.0f;
        if (!wasTouching) {  // only a beginning contact needs its points weighed against the motion
            motion = (a->velocity - b->velocity) * stepDelta_;
            motionLength = glm::length(motion);
        }
        if (pair.m_algorithm) {
            m.manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(m.manifolds);
            for (int k = 0; k < m.manifolds.size() && !(touching && wasTouching); ++k) {
                const btPersistentManifold* mf = m.manifolds[k];
                const bool aIsBody0 = mf->getBody0() == &a->object;
                for (int j = 0; j < mf->getNumContacts(); ++j) {
                    const btManifoldPoint& pt = mf->getContactPoint(j);
                    if (pt.getDistance() > kTouchDistance) continue;
                    touching = true;
                    if (wasTouching) break;  // continuing contact: no points needed
                    deepest = std::min(deepest, pt.getDistance());
                    const glm::vec3 on0 = ToGlm(pt.getPositionWorldOnA());
                    const glm::vec3 on1 = ToGlm(pt.getPositionWorldOnB());
                    const glm::vec3 n = ToGlm(pt.m_normalWorldOnB);  // from body 1 toward body 0
                    if (motionLength > 0.0f)
                        alongMotion = std::max(alongMotion, glm::dot(aIsBody0 ? n : -n, motion) / motionLength);
                    if (aIsBody0)
                        m.points.push_back({on0, on1, n, pt.getDistance()});
                    else
                        m.points.push_back({on1, on0, -n, pt.getDistance()});
                }
            }
        }
        // A fast body can jump over a thin collider between two steps, or end up so deep inside it that
        // the points of its end position lie on a side or the far face (a normal that does not face the
        // way it came from): then the sweep tells where it struck.
        if (!wasTouching && (a->swept || b->swept)) {
            const float thin = std::min(a->swept ? a->thickness : FLT_MAX, b->swept ? b->thickness : FLT_MAX);
            if (!touching || (-deepest > 0.9f * thin && alongMotion > -0.5f)) {
                const size_t discreteEnd = m.points.size();
                if (Sweep(*a, *b)) {
                    m.points.erase(m.points.begin() + first, m.points.begin() + static_cast<ptrdiff_t>(discreteEnd));
                    touching = true;
                }
            }
        }
        if (!touching) continue;
        m.current.push_back(key);
        if (!wasTouching)
            m.began.push_back({key, a->collider, b->collider, first, static_cast<uint32_t>(m.points.size()) - first,
                               a->velocity - b->velocity});
    }
    std::sort(m.current.begin(), m.current.end());
    std::sort(m.began.begin(), m.began.end(), [](const BeganPair& x, const BeganPair& y) { return x.key < y.key; });
    m.previous.swap(m.current);
}

// Calls OnContact on every component of one side's object. Components added by these callbacks wait for
// the next contact; the loop stops if a callback removed either object outright (a scene load).
void PhysicsWorld::Deliver(size_t index, bool toA, Collider* self, Collider* other) {
    Impl& m = *impl_;
    const BeganPair& p = m.began[index];
    GameObject* go = self->gameObject();
    const Handle<GameObject> selfHandle(go);
    const Handle<Collider> otherHandle(other);

    Contact& c = scratch_;
    c.other = other->gameObject();
    c.otherCollider = other;
    c.thisCollider = self;
    c.relativeVelocity = toA ? p.relativeVelocity : -p.relativeVelocity;
    c.points.clear();
    for (uint32_t i = 0; i < p.pointCount; ++i) {
        const RawPoint& r = m.points[p.firstPoint + i];
        c.points.push_back(toA ? ContactPoint{r.onB, r.normal, r.separation}
                               : ContactPoint{r.onA, -r.normal, r.separation});
    }

    // Only a callback can remove either side, so the checks start after the first one.
    const size_t count = go->components().size();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (!selfHandle.Get() || !otherHandle.Get() || i >= go->components().size())) break;
        go->components()[i]->OnContact(c);
    }
}

// ---- queries ----

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !Finite(center) || layerMask == 0) return out;
    Impl& m = *impl_;
    SyncAll(false);

    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Hits : btCollisionWorld::ContactResultCallback {
        uint32_t mask = 0;
        const btCollisionObject* probe = nullptr;
        std::vector<PhysicsEntry*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
            const PhysicsEntry* e = EntryOf(proxy);
            return e && !e->owner->destroying();
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() > kTouchDistance) return 0;
            const btCollisionObject* o =
                w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
            if (PhysicsEntry* e = EntryOf(o)) found.push_back(e);
            return 0;
        }
    } hits;
    hits.mask = layerMask;
    hits.probe = &probe;
    hits.m_closestDistanceThreshold = kTouchDistance;
    m.world.contactTest(&probe, hits);

    std::sort(hits.found.begin(), hits.found.end(),
              [](const PhysicsEntry* x, const PhysicsEntry* y) { return x->serial < y->serial; });
    hits.found.erase(std::unique(hits.found.begin(), hits.found.end()), hits.found.end());
    out.reserve(hits.found.size());
    for (PhysicsEntry* e : hits.found) out.push_back(e->collider);
    return out;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit) {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f) || layerMask == 0)
        return false;
    Impl& m = *impl_;
    SyncAll(false);
    if (colliderCount_ == 0) return false;

    // An endless ray is cut where the world ends, which keeps the hit fraction precise.
    btVector3 lo, hi;
    m.broadphase.getBroadphaseAabb(lo, hi);
    const glm::vec3 mid = ToGlm((lo + hi) * 0.5f);
    const float reach = glm::length(mid - origin) + ToGlm(hi - lo).length() * 0.5f + 1.0f;
    const float length = std::min(maxDistance, reach);
    const glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);

    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        uint32_t mask = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
            const PhysicsEntry* e = EntryOf(proxy);
            return e && !e->owner->destroying();
        }
    } nearest(from, to);
    nearest.mask = layerMask;
    m.world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return false;
    if (hit) {
        hit->collider = EntryOf(nearest.m_collisionObject)->collider;
        hit->point = ToGlm(nearest.m_hitPointWorld);
        const glm::vec3 n = ToGlm(nearest.m_hitNormalWorld);
        hit->normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -dir;
        hit->distance = nearest.m_closestHitFraction * length;
    }
    return true;
}

// ---- registration ----

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<Rigidbody>("Rigidbody");
}

}  // namespace platform

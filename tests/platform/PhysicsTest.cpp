#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/AssetLibrary.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/SettingsStore.h"

namespace platform {
namespace {

constexpr float kStep = 0.02f;  // one frame of exactly one fixed step

// Records every contact its object receives; optionally runs a reaction on the first one.
class ContactLog final : public Component {
public:
    // Each entry is a copy, but the object and collider pointers inside it are raw, so they must
    // not be followed after those objects are destroyed.
    std::vector<Contact> contacts;
    std::function<void(ContactLog&, const Contact&)> onFirst;
    // Not owned; the vector must outlive every frame that can deliver here. Sharing one between
    // receivers shows the order across objects, and it survives the components that wrote to it.
    std::vector<std::string>* order = nullptr;  // shared sequence of "receiver<-other" lines

    void OnContact(const Contact& c) override {
        contacts.push_back(c);
        if (order) order->push_back(name() + "<-" + c.other->name);
        // The push above makes the size 1 for the first contact alone, so the reaction runs once
        // however many follow. It has to stay the last step, since reading a member after it could
        // touch a freed component.
        if (contacts.size() == 1 && onFirst) {
            auto react = onFirst;  // the reaction may free this component (a scene load)
            react(*this, c);
        }
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsWorld& physics() { return engine.physics(); }
    Scene& scene() { return engine.scene(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
    }

    GameObject* Object(const std::string& name, glm::vec3 pos, int layer = 0) {
        GameObject* go = scene().CreateObject(name);
        go->transform().SetPosition(pos);
        go->layer = layer;
        return go;
    }
    SphereCollider* Sphere(GameObject* go, float r) {
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = r;
        return s;
    }
    BoxCollider* Box(GameObject* go, glm::vec3 size) {
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // Within the fixture this name hides the platform's Log class, so a test that wants to write a
    // log line needs the qualified name. Calling it twice on one object adds two independent
    // recorders.
    ContactLog* Log(GameObject* go) { return go->AddComponent<ContactLog>(); }

    // A sphere of radius 0.1 flying along +z at `speed` from `start`, as the squad's bullets do.
    GameObject* Bullet(const std::string& name, glm::vec3 start, float speed) {
        GameObject* go = Object(name, start);
        Sphere(go, 0.1f);
        go->AddComponent<Rigidbody>()->velocity = {0.0f, 0.0f, speed};
        return go;
    }

    Engine engine;
};

// ---- shapes ----

struct ShapePairCase {
    const char* name;
    std::function<void(GameObject*)> shapeA;  // A sits at the origin
    std::function<void(GameObject*)> shapeB;  // B sits on +x
    float touchingX;                          // B's x where they overlap
    float apartX;                             // B's x where they are just apart
    // GoogleTest finds this by argument lookup and prints the name when a case fails; the
    // std::function members have no readable form of their own.
    friend void PrintTo(const ShapePairCase& c, std::ostream* os) { *os << c.name; }
};

// Parameters are built before a fixture or an object exists, so the factories return a callable to
// be run later. The sizes are captured by value because the factory has returned by then.
auto SphereOf(float r) {
    return [r](GameObject* go) { go->AddComponent<SphereCollider>()->radius = r; };
}
auto BoxOf(glm::vec3 s) {
    return [s](GameObject* go) { go->AddComponent<BoxCollider>()->size = s; };
}
// The height includes the round ends: radius 0.5 and height 2 reach 1.0 from the centre along the
// axis. Direction 0 lays that axis along x and 2 along z.
auto CapsuleOf(float r, float h, int dir) {
    return [=](GameObject* go) {
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = r;
        c->height = h;
        c->direction = dir;
    };
}

class PhysicsShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapePairCase> {};

TEST_P(PhysicsShapeTest, OverlapBeginsOnceOnBothSidesWithNormalsFacingEachReceiver) {
    const ShapePairCase& p = GetParam();
    GameObject* a = Object("A", {0, 0, 0});
    p.shapeA(a);
    ContactLog* logA = Log(a);
    GameObject* b = Object("B", {p.apartX, 0, 0});
    p.shapeB(b);
    ContactLog* logB = Log(b);

    // The gap is only 0.05 here, so silence also limits how early the world may call a pair
    // touching.
    Frame(2);
    EXPECT_TRUE(logA->contacts.empty()) << "apart at x=" << p.apartX;

    b->transform().SetPosition({p.touchingX, 0, 0});
    Frame(3);
    ASSERT_EQ(logA->contacts.size(), 1u);
    ASSERT_EQ(logB->contacts.size(), 1u);
    const Contact& ca = logA->contacts[0];
    const Contact& cb = logB->contacts[0];
    EXPECT_EQ(ca.other, b);
    EXPECT_EQ(cb.other, a);
    EXPECT_EQ(ca.thisCollider, a->GetComponent<Collider>());
    EXPECT_EQ(ca.otherCollider, b->GetComponent<Collider>());
    EXPECT_EQ(cb.thisCollider, ca.otherCollider);
    ASSERT_FALSE(ca.points.empty());
    // The loop indexes both lists with one counter, so a mismatch has to end the test here rather
    // than read past the shorter list.
    ASSERT_EQ(ca.points.size(), cb.points.size());
    for (size_t i = 0; i < ca.points.size(); ++i) {
        // B lies on +x: A's normals point back toward A (-x), B's toward B (+x).
        EXPECT_LT(ca.points[i].normal.x, -0.7f);
        EXPECT_GT(cb.points[i].normal.x, 0.7f);
        EXPECT_NEAR(glm::length(ca.points[i].normal), 1.0f, 1e-3f);
        // Separation is negative for overlapping surfaces, so this accepts any depth but no gap
        // beyond the touch distance. The two checks after it keep the point between the centres of
        // A and B, give or take 0.01.
        EXPECT_LE(ca.points[i].separation, PhysicsWorld::kTouchDistance);
        EXPECT_GT(ca.points[i].point.x, -0.01f);
        EXPECT_LT(ca.points[i].point.x, p.touchingX + 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsShapeTest,
    ::testing::Values(ShapePairCase{"BoxBox", BoxOf({1, 1, 1}), BoxOf({1, 1, 1}), 0.95f, 1.05f},
                      ShapePairCase{"SphereBox", SphereOf(0.5f), BoxOf({1, 1, 1}), 0.95f, 1.05f},
                      ShapePairCase{"SphereSphere", SphereOf(0.5f), SphereOf(0.25f), 0.7f, 0.8f},
                      ShapePairCase{"CapsuleBox", CapsuleOf(0.5f, 2, 1), BoxOf({1, 1, 1}), 0.95f, 1.05f},
                      // Lying along X, the capsule reaches 1.0 instead of its radius 0.5.
                      ShapePairCase{"CapsuleAlongXSphere", CapsuleOf(0.5f, 2, 0), SphereOf(0.25f), 1.2f, 1.3f},
                      ShapePairCase{"CapsuleAlongZSphere", CapsuleOf(0.5f, 2, 2), SphereOf(0.25f), 0.7f, 0.8f},
                      ShapePairCase{"CapsuleCapsule", CapsuleOf(0.5f, 2, 1), CapsuleOf(0.25f, 3, 2), 0.7f, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ContactPointsLieOnTheOtherSurface) {
    GameObject* ball = Object("ball", {0, 0, 0});
    Sphere(ball, 0.5f);
    ContactLog* ballLog = Log(ball);
    GameObject* crate = Object("crate", {0.9f, 0, 0});  // face at x = 0.4: 0.1 deep in the ball
    Box(crate, {1, 1, 1});
    ContactLog* crateLog = Log(crate);
    Frame();
    ASSERT_EQ(ballLog->contacts.size(), 1u);
    ASSERT_EQ(crateLog->contacts.size(), 1u);
    // The receiver gets the point on the other object's surface: the ball's log holds the crate's
    // face at 0.9 - 0.5 = 0.4. The ball reaches 0.5, so the separation is 0.4 - 0.5 = -0.1.
    const ContactPoint& onCrate = ballLog->contacts[0].points[0];
    EXPECT_NEAR(onCrate.point.x, 0.4f, 1e-3f);
    EXPECT_NEAR(onCrate.separation, -0.1f, 1e-3f);
    EXPECT_NEAR(onCrate.normal.x, -1.0f, 1e-3f);
    // The same overlap told to the crate: the point now lies on the ball, at its radius of 0.5,
    // and the normal is reversed.
    const ContactPoint& onBall = crateLog->contacts[0].points[0];
    EXPECT_NEAR(onBall.point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(onBall.normal.x, 1.0f, 1e-3f);
}

// ---- began, once per pair ----

TEST_F(PhysicsTest, PairBeginsOnceWhileTouchingAndAgainAfterSeparating) {
    GameObject* a = Object("a", {0, 0, 0});
    Box(a, {1, 1, 1});
    ContactLog* logA1 = Log(a);
    ContactLog* logA2 = Log(a);  // every component of the object hears it
    GameObject* b = Object("b", {0.5f, 0, 0});
    Sphere(b, 0.5f);
    ContactLog* logB = Log(b);

    Frame(5);
    EXPECT_EQ(logA1->contacts.size(), 1u);
    EXPECT_EQ(logA2->contacts.size(), 1u);
    EXPECT_EQ(logB->contacts.size(), 1u);

    // The box point nearest the sphere's centre is (0.5, 0.2), 0.2 away and well within the radius
    // of 0.5, so the touch never breaks and no new contact is due.
    b->transform().SetPosition({0.7f, 0.2f, 0});  // still touching, moved within the overlap
    Frame(2);
    EXPECT_EQ(logB->contacts.size(), 1u);

    b->transform().SetPosition({3, 0, 0});
    // This frame gives the world a step in which the pair is apart, since the sphere now starts at
    // x = 2.5. That ends the touch, so the return counts as a new one.
    Frame();
    b->transform().SetPosition({0.5f, 0, 0});
    Frame(3);
    EXPECT_EQ(logA1->contacts.size(), 2u);
    EXPECT_EQ(logB->contacts.size(), 2u);
}

TEST_F(PhysicsTest, BeganPairsAreDeliveredInColliderCreationOrder) {
    std::vector<std::string> order;
    // Created in this order; the pairs (c, d) and (a, b) begin in the same step.
    GameObject* a = Object("a", {0, 0, 0});
    GameObject* c = Object("c", {10, 0, 0});
    GameObject* b = Object("b", {0.5f, 0, 0});
    GameObject* d = Object("d", {10.5f, 0, 0});
    // Colliders are made in the order a, c, b, d. The pair (a, b) is delivered first because a is
    // the earliest collider of all, and within a pair the earlier collider's object hears first.
    for (GameObject* go : {a, c, b, d}) {
        Sphere(go, 0.5f);
        Log(go)->order = &order;
    }
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"a<-b", "b<-a", "c<-d", "d<-c"}));
}

TEST_F(PhysicsTest, RelativeVelocityComesFromTheMovingBody) {
    GameObject* wall = Object("wall", {0, 0, 1.0f});
    Box(wall, {4, 4, 0.5f});
    ContactLog* wallLog = Log(wall);
    GameObject* ball = Object("ball", {0, 0, 0.3f});
    Sphere(ball, 0.3f);
    ball->AddComponent<Rigidbody>()->velocity = {0, 0, 5};
    ContactLog* ballLog = Log(ball);
    // The ball's front starts at 0.6 and the wall's face is at 0.75. At 5 * 0.02 = 0.1 per step
    // the ball is through the face after two steps, so three frames are enough.
    Frame(3);
    ASSERT_EQ(ballLog->contacts.size(), 1u);
    ASSERT_EQ(wallLog->contacts.size(), 1u);
    // The wall has no body and counts as standing still. The value is the receiver's velocity
    // minus the other's, hence +5 for the ball and -5 for the wall.
    EXPECT_NEAR(ballLog->contacts[0].relativeVelocity.z, 5.0f, 1e-3f);
    EXPECT_NEAR(wallLog->contacts[0].relativeVelocity.z, -5.0f, 1e-3f);
}

TEST_F(PhysicsTest, CollidersOfOneObjectNeverContactEachOther) {
    GameObject* go = Object("two shapes", {0, 0, 0});
    Box(go, {1, 1, 1});
    Sphere(go, 0.5f);
    // Both shapes share one centre and overlap deeply, so the log can stay empty only because they
    // belong to the same object.
    ContactLog* log = Log(go);
    Frame(2);
    EXPECT_TRUE(log->contacts.empty());
}

// ---- layers ----

TEST_F(PhysicsTest, LayerMatrixFiltersPairsAndReappliesWhenChanged) {
    // Layers that nobody has configured collide by default.
    EXPECT_TRUE(physics().GetLayerCollision(3, 30));
    physics().SetLayerCollision(8, 9, false);
    EXPECT_FALSE(physics().GetLayerCollision(9, 8));  // symmetric
    EXPECT_TRUE(physics().GetLayerCollision(8, 8));

    GameObject* a = Object("a", {0, 0, 0}, 8);
    Box(a, {1, 1, 1});
    ContactLog* logA = Log(a);
    GameObject* b = Object("b", {0.5f, 0, 0}, 9);
    Box(b, {1, 1, 1});
    ContactLog* logB = Log(b);
    Frame(2);
    EXPECT_TRUE(logA->contacts.empty());
    EXPECT_TRUE(logB->contacts.empty());

    b->layer = 10;  // moving to a layer that collides takes effect on the next step
    Frame();
    ASSERT_EQ(logA->contacts.size(), 1u);
    // The frame spent on the filtered layer is what ends the touch; going straight from 10 to 9
    // and back without a step would not test that.
    b->layer = 9;
    Frame();
    b->layer = 10;
    Frame();
    EXPECT_EQ(logA->contacts.size(), 2u) << "a filtered pair stops touching; unfiltered again, it begins again";

    // The same round trip made through the matrix instead of the object's layer: one step
    // filtered, one step allowed, one more contact.
    physics().SetLayerCollision(8, 10, false);
    Frame();
    physics().SetLayerCollision(8, 10, true);
    Frame();
    EXPECT_EQ(logA->contacts.size(), 3u);

    // The capture takes the expected error away from stderr. A layer outside 0 to 31 is refused
    // with that message when written and answers false when read.
    LogCapture capture;
    physics().SetLayerCollision(-1, 40, false);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "layers must be 0 to 31"));
    EXPECT_FALSE(physics().GetLayerCollision(0, 32));
}

// A collider that joins is searched for its pairs in the next step, whatever else that step brings up to
// date: here another object changes layer in the same frame (which makes its collider a new leaf too).
TEST_F(PhysicsTest, ACollidersJoiningBeginsItsContactsInTheNextStepBesideALayerChange) {
    GameObject* a = Object("a", {0, 0, 0});
    Box(a, {1, 1, 1});
    ContactLog* logA = Log(a);
    GameObject* other = Object("other", {10, 0, 0}, 3);
    Box(other, {1, 1, 1});
    Frame(3);

    GameObject* b = Object("b", {0.5f, 0, 0});
    Box(b, {1, 1, 1});
    other->layer = 4;
    Frame();
    ASSERT_EQ(logA->contacts.size(), 1u);
    EXPECT_EQ(logA->contacts[0].other, b);
}

// ---- switching off ----

TEST_F(PhysicsTest, SwitchedOffOrInactiveCollidersNeitherTouchNorOverlap) {
    GameObject* a = Object("a", {0, 0, 0});
    BoxCollider* box = Box(a, {1, 1, 1});
    ContactLog* logA = Log(a);
    GameObject* b = Object("b", {0.5f, 0, 0});
    SphereCollider* sb = Sphere(b, 0.5f);

    sb->SetEnabled(false);
    EXPECT_FALSE(sb->inWorld());
    Frame(2);
    EXPECT_TRUE(logA->contacts.empty());
    // The point x = 0.45 lies inside both the box, which ends at 0.5, and the sphere around 0.5,
    // so the sphere is missing from the result only because it is off.
    EXPECT_EQ(physics().OverlapSphere({0.45f, 0, 0}, 0.01f), (std::vector<Collider*>{box}));

    sb->SetEnabled(true);  // switched on while overlapping: that is a new touch
    Frame();
    EXPECT_EQ(logA->contacts.size(), 1u);
    // Results come in collider creation order, which is why the lists can be compared directly
    // with box before sb.
    EXPECT_EQ(physics().OverlapSphere({0.45f, 0, 0}, 0.01f), (std::vector<Collider*>{box, sb}));

    // Off and on again between two steps still ends the touch: the next step begins it anew.
    sb->SetEnabled(false);
    sb->SetEnabled(true);
    Frame();
    EXPECT_EQ(logA->contacts.size(), 2u);

    b->SetActive(false);
    EXPECT_FALSE(sb->inWorld());
    // This probe covers x from 0.85 to 0.95, past the end of the box, so only the inactive sphere
    // could be found. The check runs before a frame: deactivation takes effect at once.
    EXPECT_EQ(physics().OverlapSphere({0.9f, 0, 0}, 0.05f), (std::vector<Collider*>{}));
    Frame();
    b->SetActive(true);
    Frame();
    EXPECT_EQ(logA->contacts.size(), 3u);
}

// Three bullets reach one target in the same step; an earlier callback of that step takes the target out
// of the contacts (collider off, object inactive) or destroys it, which waits for the end of the frame
// and so stops none of the step's contacts.
enum class Reaction { DestroyObject, DisableCollider, Deactivate, BulletDestroysItself };
// The counts follow from two rules. Once a collider is off, pairs not yet begun to be delivered
// are dropped on both sides; within the pair being delivered, the second side is skipped only if
// that receiver itself is off. So a target that switches itself off after bullet0 still lets
// bullet0 hear its hit, while a target switched off by bullet0 hears nothing.
struct SuppressCase {
    const char* name;
    Reaction reaction;
    bool targetReacts;           // the target's own callback reacts (target created first, so it hears first)
    size_t targetContacts;       // contacts the target's components receive
    size_t laterBulletContacts;  // contacts each of bullets 2 and 3 receives
    friend void PrintTo(const SuppressCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsSuppressTest : public PhysicsTest, public ::testing::WithParamInterface<SuppressCase> {};

TEST_P(PhysicsSuppressTest, EarlierCallbackDropsLaterDeliveriesOnlyBySwitchingOff) {
    const SuppressCase& p = GetParam();
    auto react = [r = p.reaction](ContactLog& self, const Contact& c) {
        // A bullet finds the target as the other object, while the target finds only bullets there
        // and so falls back to itself. The name is loose for BulletDestroysItself, where it holds
        // the bullet.
        GameObject* target = r == Reaction::BulletDestroysItself
                                 ? self.gameObject()
                                 : (c.other->name == "target" ? c.other : self.gameObject());
        switch (r) {
            case Reaction::DestroyObject:
            case Reaction::BulletDestroysItself:
                target->scene().Destroy(target);
                break;
            case Reaction::DisableCollider:
                target->GetComponent<Collider>()->SetEnabled(false);
                break;
            case Reaction::Deactivate:
                target->SetActive(false);
                break;
        }
    };
    // Reactions destroy objects, so the deliveries are read from a log that outlives them.
    std::vector<std::string> order;
    auto makeTarget = [&] {
        GameObject* target = Object("target", {0, 0, 0});
        Box(target, {1, 1, 1});
        ContactLog* log = Log(target);
        log->order = &order;
        if (p.targetReacts) log->onFirst = react;
    };
    // Creating the reacting side first makes its collider the earlier one, so its callback runs
    // before the other side hears of the hit.
    if (p.targetReacts) makeTarget();
    for (int i = 0; i < 3; ++i) {
        // The bullets sit at x = -0.3, 0 and 0.3, farther apart than their diameter of 0.2, so
        // they never touch one another. Each reaches z = -0.45, which is 0.05 into the box face at
        // -0.5, so all three pairs begin in the first step.
        GameObject* b = Object("bullet" + std::to_string(i), {-0.3f + 0.3f * i, 0, -0.55f});
        Sphere(b, 0.1f);
        ContactLog* log = Log(b);
        log->order = &order;
        // Every bullet carries the reaction. In BulletDestroysTarget all three are delivered, so
        // Destroy is called three times on the same object within one step.
        if (!p.targetReacts) log->onFirst = react;
    }
    if (!p.targetReacts) makeTarget();

    Frame();
    auto count = [&](const std::string& line) {
        return static_cast<size_t>(std::count(order.begin(), order.end(), line));
    };
    // Searching backwards from position 0 can match only at the start, so this counts the lines
    // received by the target from any bullet.
    const size_t toTarget =
        std::count_if(order.begin(), order.end(), [](const std::string& l) { return l.rfind("target<-", 0) == 0; });
    EXPECT_EQ(toTarget, p.targetContacts);
    EXPECT_EQ(count("bullet0<-target"), 1u);
    EXPECT_EQ(count("bullet1<-target"), p.laterBulletContacts);
    EXPECT_EQ(count("bullet2<-target"), p.laterBulletContacts);
    if (p.targetContacts > 0) {
        EXPECT_EQ(count("target<-bullet0"), 1u);
    }
    // The total rules out deliveries the counts above did not ask about. TargetDestroysItself
    // gives 3 + 1 + 2 * 1 = 6 lines, and BulletSwitchesTargetColliderOff gives 0 + 1 + 0 = 1.
    EXPECT_EQ(order.size(), toTarget + 1 + 2 * p.laterBulletContacts);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSuppressTest,
    ::testing::Values(SuppressCase{"TargetDestroysItself", Reaction::DestroyObject, true, 3, 1},
                      SuppressCase{"TargetSwitchesItsColliderOff", Reaction::DisableCollider, true, 1, 0},
                      SuppressCase{"TargetDeactivatesItself", Reaction::Deactivate, true, 1, 0},
                      SuppressCase{"BulletDestroysTarget", Reaction::DestroyObject, false, 3, 1},
                      SuppressCase{"BulletSwitchesTargetColliderOff", Reaction::DisableCollider, false, 0, 0},
                      SuppressCase{"BulletDeactivatesTarget", Reaction::Deactivate, false, 0, 0},
                      // A bullet that removes itself still lets the target hear the hit.
                      SuppressCase{"EachBulletDestroysItself", Reaction::BulletDestroysItself, false, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- queries ----

TEST_F(PhysicsTest, OverlapSphereHonoursLayerMaskAndCurrentPositions) {
    std::vector<Collider*> made;
    for (int layer : {1, 2, 3}) {
        GameObject* go = Object("l" + std::to_string(layer), {0.3f * layer, 0, 0}, layer);
        made.push_back(Box(go, {0.2f, 0.2f, 0.2f}));
    }
    GameObject* far = Object("far", {5, 0, 0}, 1);
    Sphere(far, 0.5f);

    // Bit n of the mask stands for layer n, so this admits layers 1 and 3 and leaves out the box
    // on layer 2. The far sphere is on layer 1 too, but starts out of range.
    const uint32_t mask = (1u << 1) | (1u << 3);
    EXPECT_EQ(physics().OverlapSphere({0.6f, 0, 0}, 1.0f, mask), (std::vector<Collider*>{made[0], made[2]}));
    EXPECT_EQ(physics().OverlapSphere({0.6f, 0, 0}, 1.0f).size(), 3u);
    // An empty mask, a negative radius and a NaN radius each give an empty result rather than an
    // error.
    EXPECT_TRUE(physics().OverlapSphere({0.6f, 0, 0}, 1.0f, 0).empty());
    EXPECT_TRUE(physics().OverlapSphere({0.6f, 0, 0}, -1.0f).empty());
    EXPECT_TRUE(physics().OverlapSphere({0.6f, 0, 0}, NAN).empty());

    // Moved in this frame, before any step: the query sees it where it is now.
    far->transform().SetPosition({0.6f, 0, 1.2f});
    // The sphere's near side is at z = 1.2 - 0.5 = 0.7, inside the query radius of 1. It joins the
    // layer 1 box to make two.
    EXPECT_EQ(physics().OverlapSphere({0.6f, 0, 0}, 1.0f, 1u << 1).size(), 2u);

    // Marked for destruction: gone for queries at once.
    scene().Destroy(made[0]->gameObject());
    EXPECT_EQ(physics().OverlapSphere({0.6f, 0, 0}, 1.0f, mask),
              (std::vector<Collider*>{made[2], far->GetComponent<Collider>()}));
    Frame();
    // Four colliders were made; the frame has now removed the one that was marked.
    EXPECT_EQ(physics().colliderCount(), 3u);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    GameObject* nearBox = Object("near", {0, 0, 5}, 4);
    Box(nearBox, {1, 1, 1});
    GameObject* farBox = Object("far", {0, 0, 10}, 5);
    Box(farBox, {1, 1, 1});

    RaycastHit hit;
    // The direction has length 2, yet the distance below is in world units, 5 - 0.5 = 4.5, so the
    // ray's direction need not be normalised by the caller.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 2}, INFINITY, kAllLayers, &hit));
    EXPECT_EQ(hit.collider->gameObject(), nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 5, &hit));
    EXPECT_EQ(hit.collider->gameObject(), farBox);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Three ways to miss: the nearest face at 4.5 lies beyond the limit of 4, the upward ray meets
    // no box, and a zero direction points nowhere.
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 1, 0}, 100.0f));
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
}

// ---- fast bodies ----

struct TunnelCase {
    float speed;
    float boxDepth;
    friend void PrintTo(const TunnelCase& c, std::ostream* os) { *os << c.speed << " u/s, depth " << c.boxDepth; }
};

class PhysicsTunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(PhysicsTunnelTest, FastSphereHitsThinBoxAtEveryPhaseOffset) {
    const TunnelCase& p = GetParam();
    const float stride = p.speed * kStep;
    for (int k = 0; k < 8; ++k) {
        // Starting up to seven eighths of a stride further back shifts where the steps fall around
        // the box. For a stride of 2 the offsets run 0, 0.25 and on to 1.75.
        const float phase = stride * k / 8.0f;
        SCOPED_TRACE("phase " + std::to_string(phase));
        // Either may be the earlier collider of the pair: alternate which one is created first.
        GameObject* box = nullptr;
        GameObject* bullet = nullptr;
        auto makeBox = [&] {
            box = Object("box", {0, 0, 3});
            Box(box, {0.5f, 0.5f, p.boxDepth});
        };
        if (k % 2 == 0) makeBox();
        bullet = Bullet("bullet", {0, 0, -phase}, p.speed);
        if (k % 2 == 1) makeBox();
        ContactLog* boxLog = Log(box);
        ContactLog* bulletLog = Log(bullet);
        // It flies 0.45 beside the real bullet, more than their combined radii of 0.2, so the two
        // cannot log each other either. A sweep with too wide a shape would wrongly report the box
        // here.
        GameObject* miss = Bullet("miss", {0.45f, 0, -phase}, p.speed);  // passes 0.1 beside the box
        ContactLog* missLog = Log(miss);

        // Enough frames for 6 units plus two spare, which carries the bullet past the box even
        // from the furthest start. With a stride of 2 that is 3 + 2 = 5 frames, or 10 units.
        Frame(static_cast<int>(std::ceil(6.0f / stride)) + 2);
        ASSERT_EQ(bulletLog->contacts.size(), 1u);
        EXPECT_EQ(boxLog->contacts.size(), 1u);
        EXPECT_TRUE(missLog->contacts.empty());
        ASSERT_FALSE(bulletLog->contacts[0].points.empty());
        const ContactPoint& hit = bulletLog->contacts[0].points[0];
        EXPECT_LT(hit.normal.z, -0.7f) << "from the box back toward the bullet";
        // The contact belongs on the near face, at 2.75 for a depth of 0.5, not at the place where
        // the step happened to end.
        EXPECT_NEAR(hit.point.z, 3.0f - p.boxDepth / 2, 0.12f);
        EXPECT_GT(boxLog->contacts[0].points[0].normal.z, 0.7f);
        EXPECT_GT(bullet->transform().position().z, 3.0f + p.boxDepth) << "no response: the bullet flies on";
        // Destruction waits for a frame, so one is run before the next phase; otherwise the old
        // objects would still be there when the new ones are placed on the same path.
        for (GameObject* go : {box, bullet, miss}) scene().Destroy(go);
        Frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsTunnelTest,
                         ::testing::Values(TunnelCase{15.0f, 0.5f}, TunnelCase{100.0f, 0.5f},
                                           TunnelCase{100.0f, 0.05f}),
                         [](const auto& info) {
                             // Test names may not contain a decimal point, so the depth is given
                             // in hundredths: 0.05 becomes Speed100Depth5, distinct from
                             // Speed100Depth50.
                             return "Speed" + std::to_string(static_cast<int>(info.param.speed)) + "Depth" +
                                    std::to_string(static_cast<int>(info.param.boxDepth * 100));
                         });

// A fast sphere that jumps over a thin, turned board is found by the sweep alone; a cheap test of the
// path against the board grown by the radius skips the cast for the pairs that cannot meet. Paths run
// just inside and just outside the reach beside a face and beside a corner (where the grown board reaches
// further than the rounded sum): only the ones within the radius hit.
TEST_F(PhysicsTest, SweepPastTheEdgeAndTheCornerOfATurnedBoardHitsOnlyWithinTheRadius) {
    constexpr float kRadius = 0.1f, kHalf = 0.5f;
    const float turn = glm::radians(30.0f);
    const glm::vec2 axisX(std::cos(turn), std::sin(turn)), axisY(-std::sin(turn), std::cos(turn));
    struct Path {
        const char* where;
        glm::vec2 from;   // the board's face or corner, in its own frame
        glm::vec2 out;    // the way out from there
        float distance;   // of the path from that point
        bool hits;
    };
    const glm::vec2 corner(kHalf, kHalf), diagonal = glm::normalize(glm::vec2(1, 1));
    const Path paths[] = {
        {"face, inside", {kHalf, 0.2f}, {1, 0}, kRadius - 0.02f, true},
        {"face, outside", {kHalf, 0.2f}, {1, 0}, kRadius + 0.03f, false},
        {"corner, inside", corner, diagonal, kRadius - 0.02f, true},
        {"corner, outside", corner, diagonal, kRadius + 0.03f, false},
        {"corner, outside the round but inside the grown board", corner, diagonal, kRadius * 1.3f, false},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.where);
        GameObject* board = Object("board", {0, 0, 3});
        board->transform().SetRotation(glm::angleAxis(turn, glm::vec3(0, 0, 1)));
        Box(board, {2 * kHalf, 2 * kHalf, 0.05f});
        ContactLog* boardLog = Log(board);
        const glm::vec2 local = p.from + p.out * p.distance;
        const glm::vec2 at = axisX * local.x + axisY * local.y;
        GameObject* shot = Object("shot", {at.x, at.y, 0});
        Sphere(shot, kRadius);
        shot->AddComponent<Rigidbody>()->velocity = {0, 0, 100};  // two units a step
        ContactLog* shotLog = Log(shot);
        Frame(4);
        ASSERT_GT(shot->transform().position().z, 4.0f);
        EXPECT_EQ(shotLog->contacts.size(), p.hits ? 1u : 0u);
        EXPECT_EQ(boardLog->contacts.size(), p.hits ? 1u : 0u);
        for (GameObject* go : {board, shot}) scene().Destroy(go);
        Frame();
    }
}

// Many fast bodies in one step, each carried by its own body or by its parent's: every one must be swept
// by its own motion (its own speed comes back as the relative velocity), however many bodies move.
TEST_F(PhysicsTest, EveryFastBodyIsSweptByItsOwnCarrier) {
    constexpr int kBodies = 70;  // more than the first few sizes of the step's table of moved objects
    std::vector<ContactLog*> logs;
    std::vector<float> speeds;
    for (int i = 0; i < kBodies; ++i) {
        const float x = i * 2.0f;
        GameObject* wall = Object("wall" + std::to_string(i), {x, 0, 3});
        Box(wall, {0.5f, 0.5f, 0.05f});
        const float speed = 60.0f + i;  // about 1.2 units a step: the wall lies between two end poses
        speeds.push_back(speed);
        GameObject* carrier = Object("carrier" + std::to_string(i), {x, 0, -0.37f * (i % 3)});
        carrier->AddComponent<Rigidbody>()->velocity = {0, 0, speed};
        GameObject* shot = carrier;
        if (i % 2 == 1) {  // the collider sits on a child of the moving object
            shot = scene().CreateObject("shot" + std::to_string(i), &carrier->transform());
            shot->transform().SetLocalPosition({0, 0, 0});
        }
        Sphere(shot, 0.1f);
        logs.push_back(Log(shot));
    }
    Frame(10);
    for (int i = 0; i < kBodies; ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        ASSERT_EQ(logs[i]->contacts.size(), 1u);
        const Contact& c = logs[i]->contacts[0];
        EXPECT_EQ(c.other->name, "wall" + std::to_string(i));
        EXPECT_NEAR(c.relativeVelocity.z, speeds[i], 1e-2f);
        EXPECT_FALSE(c.points.empty());
    }
}

// Two bodies on one object both move it, and the sweep and the relative velocity follow the sum.
TEST_F(PhysicsTest, TwoBodiesOnOneObjectSweepItByTheirSum) {
    GameObject* wall = Object("wall", {0, 0, 3});
    Box(wall, {0.5f, 0.5f, 0.05f});
    GameObject* shot = Object("shot", {0, 0, 0});
    Sphere(shot, 0.1f);
    shot->AddComponent<Rigidbody>()->velocity = {0, 0, 30};
    shot->AddComponent<Rigidbody>()->velocity = {0, 0, 45};  // together 1.5 units a step, past the wall
    ContactLog* log = Log(shot);
    Frame(4);
    ASSERT_EQ(log->contacts.size(), 1u);
    EXPECT_NEAR(log->contacts[0].relativeVelocity.z, 75.0f, 1e-2f);
    EXPECT_GT(shot->transform().position().z, 3.5f);
}

// The narrowphase runs only for pairs whose bounds come within twice kAabbMargin; that must never drop a
// pair that touches. Each case straddles where its pair begins to touch: B first waits a few times
// kTouchDistance away, then moves to `touchGap` (Bullet's box-box and sphere-sphere tests report only
// shapes that meet, the others any point within kTouchDistance).
struct TouchEdgeCase {
    const char* name;
    std::function<void(GameObject*)> shapeA;  // at the origin
    std::function<void(GameObject*)> shapeB;  // on +x, `reach` being the x where the surfaces meet
    float reach;
    float touchGap;
};

class PhysicsTouchEdgeTest : public PhysicsTest, public ::testing::WithParamInterface<TouchEdgeCase> {};

TEST_P(PhysicsTouchEdgeTest, GapOfTouchDistanceTouchesAndAFewTimesThatDoesNot) {
    const TouchEdgeCase& p = GetParam();
    GameObject* a = Object("A", {0, 0, 0});
    p.shapeA(a);
    GameObject* b = Object("B", {p.reach + 4.0f * PhysicsWorld::kTouchDistance, 0, 0});
    p.shapeB(b);
    ContactLog* logA = Log(a);
    Frame(3);
    EXPECT_TRUE(logA->contacts.empty());
    b->transform().SetPosition({p.reach + p.touchGap, 0, 0});
    Frame(3);
    ASSERT_EQ(logA->contacts.size(), 1u);
    EXPECT_EQ(logA->contacts[0].other, b);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTouchEdgeTest,
    ::testing::Values(
        TouchEdgeCase{"BoxBox", BoxOf({1, 1, 1}), BoxOf({1, 1, 1}), 1.0f, -0.5f * PhysicsWorld::kTouchDistance},
        TouchEdgeCase{"SphereBox", SphereOf(0.5f), BoxOf({1, 1, 1}), 1.0f, 0.5f * PhysicsWorld::kTouchDistance},
        TouchEdgeCase{"SphereSphere", SphereOf(0.5f), SphereOf(0.25f), 0.75f, -0.5f * PhysicsWorld::kTouchDistance},
        TouchEdgeCase{"CapsuleBox", CapsuleOf(0.5f, 2, 1), BoxOf({1, 1, 1}), 1.0f, 0.5f * PhysicsWorld::kTouchDistance}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RigidbodyIntegratesVelocityGravityAndSkipsKinematic) {
    GameObject* moving = Object("moving", {0, 0, 0});
    moving->AddComponent<Rigidbody>()->velocity = {1, 0, 2};
    GameObject* falling = Object("falling", {0, 10, 0});
    auto* rb = falling->AddComponent<Rigidbody>();
    rb->useGravity = true;
    GameObject* kinematic = Object("kinematic", {0, 0, 0});
    auto* k = kinematic->AddComponent<Rigidbody>();
    k->velocity = {5, 5, 5};
    k->isKinematic = true;
    k->useGravity = true;

    Frame(50);  // one second
    EXPECT_NEAR(moving->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(moving->transform().position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
    // Velocity is updated before position, so step n moves by 9.81 * 0.02 * 0.02 * n. Summing n
    // from 1 to 50 gives 1275 and a fall of about 5.00. Moving first would give about 4.81, far
    // outside the tolerance, so this pins the order of integration.
    EXPECT_NEAR(falling->transform().position().y, 10.0f - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-2f);
    EXPECT_EQ(kinematic->transform().position(), glm::vec3(0.0f));
    // Gravity is switched on for this body as well, so the unchanged velocity shows that kinematic
    // bodies skip that update too, not just the movement.
    EXPECT_EQ(k->velocity, glm::vec3(5.0f));

    moving->GetComponent<Rigidbody>()->SetEnabled(false);
    // An enabled body would have moved another 0.02 in this frame.
    Frame();
    EXPECT_NEAR(moving->transform().position().x, 1.0f, 1e-3f);
}

// ---- transforms ----

TEST_F(PhysicsTest, CollidersFollowAMovedRotatedScaledParent) {
    GameObject* parent = Object("parent", {10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});  // local +z becomes world +x, local +x world -z
    parent->transform().SetLocalScale(glm::vec3(2.0f));
    // The child's local x offset of 1 is doubled by the parent's scale and turned onto world -z,
    // giving z = -2. The box's own centre offset of 0.5 doubles to y = 1, and its half length of
    // 1.5 to 3.
    GameObject* child = scene().CreateObject("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    BoxCollider* box = Box(child, {1, 1, 3});  // long along local z
    box->center = {0, 0.5f, 0};

    // The tiny sphere acts as a point test. Requiring exactly one result means a second collider
    // at that point would fail it as well.
    auto hits = [&](glm::vec3 p) { return physics().OverlapSphere(p, 0.01f).size() == 1; };
    // Centre (10, 1, -2); half extents 3 along world x, 1 along y and z.
    EXPECT_TRUE(hits({10, 1, -2}));
    EXPECT_TRUE(hits({12.9f, 1, -2}));
    EXPECT_FALSE(hits({13.1f, 1, -2}));
    EXPECT_TRUE(hits({10, 1, -2.9f}));
    EXPECT_FALSE(hits({10, 1, -3.1f}));
    EXPECT_TRUE(hits({10, 1.9f, -2}));
    EXPECT_FALSE(hits({10, -0.1f, -2}));

    parent->transform().SetPosition({20, 0, 0});
    parent->transform().SetLocalScale(glm::vec3(1.0f));
    EXPECT_FALSE(hits({10, 1, -2}));
    // With the scale back at 1 the box is centred on (20, 0.5, -1) and reaches 1.5 along world x,
    // so its end at 21.5 lies between these two probes.
    EXPECT_TRUE(hits({21.4f, 0.5f, -1}));
    EXPECT_FALSE(hits({21.6f, 0.5f, -1}));

    // And in a step: a sphere waiting at the new place gets the contact.
    GameObject* probe = Object("probe", {20, 0.5f, -1});
    Sphere(probe, 0.1f);
    ContactLog* log = Log(probe);
    Frame();
    ASSERT_EQ(log->contacts.size(), 1u);
    // The contact names the object that holds the collider, not the parent that was moved.
    EXPECT_EQ(log->contacts[0].other, child);

    // A sphere stays round under non-uniform scale, by the largest axis.
    GameObject* ball = Object("ball", {0, 0, 50});
    ball->transform().SetLocalScale({1, 3, 1});
    Sphere(ball, 0.5f);
    // The z scale is 1, yet the sphere reaches 0.5 * 3 = 1.5 along z, so its edge is at 51.5.
    EXPECT_TRUE(hits({0, 0, 51.4f}));
    EXPECT_FALSE(hits({0, 0, 51.6f}));
}

// ---- scene loads ----

TEST_F(PhysicsTest, SceneLoadLeavesOnlySurvivorsInTheWorld) {
    // Registration comes before the load, which has to turn the type names in the document into
    // components.
    RegisterPhysicsTypes();
    engine.assets().AddDocument("scenes/arena.json", R"({"objects": [
        {"name": "wall", "layer": 2, "transform": {"position": [0, 0, 2]},
         "components": [{"type": "BoxCollider", "size": [4, 4, 0.5], "center": [0, 1, 0], "isTrigger": true}]},
        {"name": "ball", "components": [{"type": "SphereCollider", "radius": 0.25},
                                        {"type": "Rigidbody", "velocity": [0, 0, 10]}]},
        {"name": "pill", "transform": {"position": [5, 0, 0]},
         "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2}]}]})");
    engine.scenes().SetBuildList({{"arena", "scenes/arena.json"}});
    ASSERT_TRUE(engine.scenes().LoadNow(0));
    EXPECT_EQ(physics().colliderCount(), 3u);
    EXPECT_EQ(physics().rigidbodyCount(), 1u);

    GameObject* wall = scene().Find("wall");
    auto* box = wall->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    // The wall's centre is lifted by 1 and its half height is 2, so its top is at y = 3. A lost
    // centre offset would leave the top at 2 and this probe would miss.
    EXPECT_EQ(physics().OverlapSphere({0, 2.9f, 2}, 0.01f, 1u << 2).size(), 1u);

    GameObject* keeper = Object("keeper", {100, 0, 0});
    keeper->dontDestroyOnLoad = true;
    Sphere(keeper, 0.5f);
    ContactLog* keeperLog = Log(keeper);

    Frame(5);  // the ball flies into the wall
    ASSERT_TRUE(engine.scenes().LoadNow(0));
    // The reload replaces the three scene colliders and keeps the keeper's, giving 3 + 1. The wall
    // and box pointers taken earlier belong to the replaced objects and must not be used from here
    // on.
    EXPECT_EQ(physics().colliderCount(), 4u);
    EXPECT_EQ(physics().rigidbodyCount(), 1u);
    // Clearing without loading anything afterwards leaves the keeper alone, so leftovers from the
    // scene would show in the counts.
    scene().ClearForLoad();
    EXPECT_EQ(physics().colliderCount(), 1u);
    EXPECT_EQ(physics().rigidbodyCount(), 0u);
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 2}, 3.0f).empty());

    // The survivor still works in the emptied world.
    GameObject* visitor = Object("visitor", {100.5f, 0, 0});
    Sphere(visitor, 0.5f);
    Frame();
    EXPECT_EQ(keeperLog->contacts.size(), 1u);
}

TEST_F(PhysicsTest, ContactCallbackMayLoadASceneMidDelivery) {
    RegisterPhysicsTypes();
    engine.assets().AddDocument("scenes/empty.json", R"({"objects": []})");
    engine.scenes().SetBuildList({{"empty", "scenes/empty.json"}});
    GameObject* a = Object("a", {0, 0, 0});
    Sphere(a, 0.5f);
    ContactLog* logA = Log(a);
    // The load runs from inside the first delivery and frees the very component whose callback is
    // running. Capturing the fixture is fine because it outlives the scene.
    logA->onFirst = [this](ContactLog&, const Contact&) { engine.scenes().LoadNow(0); };
    Log(a);  // a second component on the freed object must not be reached
    // All three overlap a and one another, so further pairs are still waiting when the load frees
    // their objects. Being created first, a hears first and triggers the load before any of them
    // is delivered.
    for (int i = 0; i < 3; ++i) {
        GameObject* b = Object("b" + std::to_string(i), {0.5f, 0, 0});
        Sphere(b, 0.5f);
        Log(b);
    }
    // The second frame steps the world again after the interrupted delivery, so stale pairs kept
    // from the first would have a chance to show. From here on a, logA and the b objects are gone.
    Frame(2);
    EXPECT_EQ(physics().colliderCount(), 0u);
}

}  // namespace
}  // namespace platform

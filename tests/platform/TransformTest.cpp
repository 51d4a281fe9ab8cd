// Transform maths and the tree: local against world pose under rotated and scaled parents, reparenting
// with and without keeping the world pose, the Euler convention and LookAt.
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

constexpr float kEps = 1e-4f;

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// q and -q are the same rotation.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
    EXPECT_GT(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f - eps)
        << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=(" << b.w << "," << b.x << "," << b.y
        << "," << b.z << ")";
}

float AngleDiff(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

class TransformTest : public testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();

    // A parent at (10, 0, 0), turned 90 degrees about Y and scaled 2: local +X of a child lands on world -Z.
    Transform& MakeTurnedParent() {
        Transform& p = scene.CreateObject("parent")->transform();
        p.SetPosition({10, 0, 0});
        p.SetEulerAngles({0, 90, 0});
        p.SetLocalScale(glm::vec3(2.0f));
        return p;
    }
};

TEST_F(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
    Transform& parent = MakeTurnedParent();
    Transform& child = scene.CreateObject("child", &parent)->transform();
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalEulerAngles({0, 90, 0});
    child.SetLocalScale({1, 3, 1});

    ExpectVecNear(child.position(), {10, 0, -2});
    ExpectSameRotation(child.rotation(), QuatFromEuler({0, 180, 0}));
    ExpectVecNear(child.lossyScale(), {2, 6, 2});
    ExpectVecNear(child.forward(), {0, 0, -1});
    // Local values are untouched by the parent.
    ExpectVecNear(child.localPosition(), {1, 0, 0});

    // Moving the parent moves the child; the cached world matrix must notice.
    parent.SetPosition({0, 5, 0});
    ExpectVecNear(child.position(), {0, 5, -2});

    // Setting the world position of a child computes the local one through the parent.
    child.SetPosition({0, 5, 4});
    ExpectVecNear(child.localPosition(), {-2, 0, 0});
    ExpectVecNear(child.position(), {0, 5, 4});
    child.SetRotation(QuatFromEuler({0, 45, 0}));
    ExpectSameRotation(child.localRotation(), QuatFromEuler({0, -45, 0}));

    ExpectVecNear(child.InverseTransformPoint(child.TransformPoint({0.5f, -1, 2})), {0.5f, -1, 2});
    ExpectVecNear(parent.TransformPoint({0, 0, 1}), {2, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
    struct Case {
        bool keepWorldPose;
        glm::vec3 position, scale, forward;  // world, after reparenting
    };
    const Case cases[] = {
        // The object stays where it is on screen.
        {true, {3, 1, 2}, {1, 1, 1}, {1, 0, 0}},
        // The local pose is kept, so the world pose follows the turned, scaled parent.
        {false, {10 + 4, 2, -6}, {2, 2, 2}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepWorldPose ? "keep world pose" : "keep local pose");
        Transform& parent = MakeTurnedParent();
        Transform& t = scene.CreateObject("mover")->transform();
        t.SetPosition({3, 1, 2});
        t.SetEulerAngles({0, 90, 0});
        t.SetParent(&parent, c.keepWorldPose);
        EXPECT_EQ(t.parent(), &parent);
        ExpectVecNear(t.position(), c.position);
        ExpectVecNear(t.lossyScale(), c.scale);
        ExpectVecNear(t.forward(), c.forward);

        // And back to the root keeping the world pose: nothing moves.
        const glm::vec3 before = t.position();
        const glm::quat rotBefore = t.rotation();
        t.SetParent(nullptr, true);
        EXPECT_EQ(parent.childCount(), 0);
        ExpectVecNear(t.position(), before);
        ExpectSameRotation(t.rotation(), rotBefore);
        ExpectVecNear(t.localScale(), c.scale);
    }
}

TEST_F(TransformTest, TreeOperations) {
    Transform& root = scene.CreateObject("root")->transform();
    Transform& a = scene.CreateObject("a", &root)->transform();
    Transform& b = scene.CreateObject("b", &root)->transform();
    Transform& leaf = scene.CreateObject("leaf", &a)->transform();

    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.GetChild(1), &b);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_EQ(root.Find("a"), &a);
    EXPECT_EQ(root.Find("leaf"), nullptr);  // direct children only
    EXPECT_EQ(leaf.root(), &root);
    EXPECT_TRUE(leaf.IsChildOf(&root));
    EXPECT_FALSE(root.IsChildOf(&leaf));

    // A parent cannot become a child of its own descendant, nor of itself.
    root.SetParent(&leaf);
    root.SetParent(&root);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(leaf.parent(), &a);

    // Moving a leaf to another branch.
    leaf.SetParent(&b, false);
    EXPECT_EQ(a.childCount(), 0);
    EXPECT_EQ(b.childCount(), 1);

    root.DetachChildren();
    EXPECT_EQ(root.childCount(), 0);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(leaf.parent(), &b);
}

TEST_F(TransformTest, VersionMovesWhenTheTransformOrAnAncestorChanges) {
    Transform& root = scene.CreateObject("root")->transform();
    Transform& child = scene.CreateObject("child", &root)->transform();
    Transform& other = scene.CreateObject("other")->transform();
    const uint64_t v0 = child.version();
    root.SetLocalPosition({1, 0, 0});
    const uint64_t v1 = child.version();
    EXPECT_GT(v1, v0);
    other.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(child.version(), v1);
    child.SetLocalScale({2, 2, 2});
    EXPECT_GT(child.version(), v1);
}

TEST(TransformEulerTest, QuatFromEulerAppliesRollThenPitchThenYaw) {
    // Pitch 90 turns +Y onto +Z, then yaw 90 turns +Z onto +X.
    ExpectVecNear(QuatFromEuler({90, 90, 0}) * glm::vec3(0, 1, 0), {1, 0, 0});
    // Roll 90 turns +X onto +Y, then pitch 90 turns +Y onto +Z.
    ExpectVecNear(QuatFromEuler({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
    ExpectVecNear(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(TransformEulerTest, RoundTripsGiveTheSameAnglesInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 359.9f, 0}, {0, 359.9f, 0}},
        {{0, 720 + 45, 0}, {0, 45, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, 10}, {330, 200, 10}},
        {{10, 0, -170}, {10, 0, 190}},
        {{60, 300, 120}, {60, 300, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        const glm::vec3 e = EulerFromQuat(QuatFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_LT(AngleDiff(e[i], c.out[i]), 2e-3f) << "axis " << i << " got " << e[i];
        }
    }
}

TEST(TransformEulerTest, GimbalCasesGiveAnEquivalentRotation) {
    // Pitch near +-90: yaw and roll are no longer separable, but the angles must describe the same rotation.
    const glm::vec3 cases[] = {{90, 30, 0}, {90, 30, 40}, {-90, 45, 10}, {270, 10, 80}, {89.9f, 30, 20},
                               {-89.99f, 200, 15}, {90.001f, 0, 0}};
    for (const glm::vec3& in : cases) {
        SCOPED_TRACE(testing::Message() << "in (" << in.x << ", " << in.y << ", " << in.z << ")");
        const glm::quat q = QuatFromEuler(in);
        const glm::vec3 e = EulerFromQuat(q);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(e[i]));
        ExpectSameRotation(QuatFromEuler(e), q, 1e-5f);
    }
}

TEST_F(TransformTest, AxesOfAYaw90RotationAndLocalRotate) {
    Transform& t = scene.CreateObject("t")->transform();
    t.SetEulerAngles({0, 90, 0});
    ExpectVecNear(t.forward(), {1, 0, 0});
    ExpectVecNear(t.right(), {0, 0, -1});
    ExpectVecNear(t.up(), {0, 1, 0});
    ExpectVecNear(t.eulerAngles(), {0, 90, 0}, 1e-3f);

    // Rotate is in local space: after yaw 90, a local pitch of 90 points forward straight down.
    t.Rotate({90, 0, 0});
    ExpectVecNear(t.forward(), {0, -1, 0});
    ExpectVecNear(t.right(), {0, 0, -1});
}

TEST_F(TransformTest, LookAtTurnsForwardTowardTheTarget) {
    struct Case {
        glm::vec3 from, target;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 5}},   {{0, 0, 0}, {3, 0, 0}},   {{1, 2, 3}, {-4, 2, 3}},
        {{0, 0, 0}, {1, 1, -1}},  {{0, 0, 0}, {0, 5, 0}},   {{0, 0, 0}, {0, -2, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = scene.CreateObject("looker")->transform();
        t.SetPosition(c.from);
        t.LookAt(c.target);
        SCOPED_TRACE(testing::Message() << "target (" << c.target.x << ", " << c.target.y << ", " << c.target.z << ")");
        ExpectVecNear(t.forward(), glm::normalize(c.target - c.from));
        // Right stays horizontal while the direction is not vertical (no roll).
        if (std::abs(glm::normalize(c.target - c.from).y) < 0.99f) {
            EXPECT_NEAR(t.right().y, 0.0f, kEps);
        }
    }
}

TEST_F(TransformTest, LookAtWithZeroLengthDirectionKeepsTheFacing) {
    Transform& t = scene.CreateObject("t")->transform();
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({10, 70, 0});
    const glm::quat before = t.rotation();
    t.LookAt({1, 2, 3});
    ExpectSameRotation(t.rotation(), before, 1e-6f);
    EXPECT_FALSE(std::isnan(t.rotation().w));
}

TEST_F(TransformTest, LookAtUnderATurnedParentAimsInWorldSpace) {
    Transform& parent = MakeTurnedParent();
    Transform& t = scene.CreateObject("gun", &parent)->transform();
    t.SetLocalPosition({0, 0, 0});
    t.LookAt({10, 0, 10});
    ExpectVecNear(t.forward(), {0, 0, 1});
}

}  // namespace
}  // namespace platform

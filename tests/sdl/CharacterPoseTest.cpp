// The procedural figures: which Animator parameters pick which pose, and what each pose does to the
// body (measured on the posed parts' vertices, as the renderer would draw them).
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/CharacterPose.h"

namespace platform::sdl {
namespace {

struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    glm::vec3 centre() const { return (lo + hi) * 0.5f; }
};
Extent PartExtent(const MeshPart& part) {
    Extent e;
    for (const glm::vec3& p : MeshDataOf(part.mesh).positions) {
        const glm::vec3 w(part.local * glm::vec4(p, 1.0f));
        e.lo = glm::min(e.lo, w);
        e.hi = glm::max(e.hi, w);
    }
    return e;
}

struct Posed {
    FigureParts parts;
    int count = 0;
    Extent Of(int i) const { return PartExtent(parts[i]); }
    Extent Body() const {  // everything but the ground shadow
        Extent e;
        for (int i = 1; i < count; ++i) {
            const Extent p = Of(i);
            e.lo = glm::min(e.lo, p.lo);
            e.hi = glm::max(e.hi, p.hi);
        }
        return e;
    }
};
Posed Pose(FigureKind kind, PoseState state, float stateTime, float time = 0.3f, float phase = 0.0f) {
    Posed p;
    PoseInput in;
    in.state = state;
    in.stateTime = stateTime;
    in.time = time;
    in.phase = phase;
    p.count = PoseFigure(kind, in, p.parts);
    return p;
}

TEST(CharacterPoseTest, AnimatorParametersPickThePoseByPriority) {
    Engine engine;
    Animator* a = engine.scene().CreateObject("figure")->AddComponent<Animator>();
    EXPECT_EQ(PoseStateOf(nullptr), PoseState::Idle);
    EXPECT_EQ(PoseStateOf(a), PoseState::Idle);
    a->SetFloat("Move", 0.5f);
    EXPECT_EQ(PoseStateOf(a), PoseState::Idle) << "only above one half";
    a->SetFloat("Move", 0.6f);
    EXPECT_EQ(PoseStateOf(a), PoseState::Run);
    a->SetFloat("Move", 0.0f);
    a->SetFloat("Running", 1.0f);
    EXPECT_EQ(PoseStateOf(a), PoseState::Run);
    a->SetBool("Roll", true);
    EXPECT_EQ(PoseStateOf(a), PoseState::Roll);
    a->SetBool("PlayerWin", true);
    EXPECT_EQ(PoseStateOf(a), PoseState::Win);
    a->SetBool("Dead", true);
    EXPECT_EQ(PoseStateOf(a), PoseState::Dead);
}

TEST(CharacterPoseTest, StandingFiguresStandOnTheGroundAtTheirHeight) {
    for (FigureKind kind : {FigureKind::Character, FigureKind::Enemy}) {
        SCOPED_TRACE(kind == FigureKind::Character ? "character" : "enemy");
        const Posed p = Pose(kind, PoseState::Idle, 1.0f);
        ASSERT_GE(p.count, 7);
        ASSERT_LE(p.count, kMaxFigureParts);
        const Extent body = p.Body();
        EXPECT_NEAR(body.lo.y, 0.0f, 0.03f) << "feet on the ground";
        EXPECT_NEAR(body.hi.y, FigureHeight(kind), 0.06f);
        EXPECT_NEAR(p.Of(kPartShadow).centre().y, 0.02f, 1e-3f);
        EXPECT_GT(p.Of(kPartHead).lo.y, p.Of(kPartBody).centre().y) << "head above the body";
        EXPECT_LT(p.Of(kPartArmLeft).centre().x, 0.0f);
        EXPECT_GT(p.Of(kPartArmRight).centre().x, 0.0f);
    }
    EXPECT_GT(FigureHeight(FigureKind::Enemy), FigureHeight(FigureKind::Character)) << "enemies are bulkier";
}

TEST(CharacterPoseTest, RunningSwingsTheLegsInOppositionWithEachFiguresPhase) {
    // A quarter of the stride cycle in: the legs are at their widest.
    const float quarter = 0.25f / 2.2f;
    const Posed p = Pose(FigureKind::Character, PoseState::Run, 0.0f, quarter);
    const float left = p.Of(kPartLegLeft).centre().z, right = p.Of(kPartLegRight).centre().z;
    EXPECT_GT(std::abs(left), 0.1f);
    EXPECT_NEAR(left, -right, 1e-3f);
    // Arms forward, holding the gun.
    EXPECT_GT(p.Of(kPartArmLeft).centre().z, 0.1f);
    // Another phase, another moment of the stride.
    const Posed q = Pose(FigureKind::Character, PoseState::Run, 0.0f, quarter, glm::half_pi<float>());
    EXPECT_GT(std::abs(q.Of(kPartLegLeft).centre().z - left), 0.1f);
    EXPECT_NE(PhaseOf(ObjectId{1, 1}), PhaseOf(ObjectId{2, 1}));
    EXPECT_EQ(PhaseOf(ObjectId{5, 3}), PhaseOf(ObjectId{5, 3}));
}

TEST(CharacterPoseTest, WinJumpsWithTheArmsUp) {
    const Posed top = Pose(FigureKind::Character, PoseState::Win, 0.3f);  // half the jump
    EXPECT_GT(top.Body().lo.y, 0.3f) << "off the ground";
    EXPECT_GT(top.Of(kPartArmLeft).hi.y, top.Of(kPartHead).centre().y + 0.05f) << "hands up by the head";
    EXPECT_GT(top.Of(kPartArmRight).hi.y, top.Of(kPartHead).centre().y + 0.05f);
    EXPECT_NEAR(top.Of(kPartShadow).centre().y, 0.02f, 1e-3f) << "the shadow stays on the ground";
    const Posed landed = Pose(FigureKind::Character, PoseState::Win, 0.0f);
    EXPECT_NEAR(landed.Body().lo.y, 0.0f, 0.05f);
}

TEST(CharacterPoseTest, DeadFallsBackwardsAndStaysDown) {
    for (FigureKind kind : {FigureKind::Character, FigureKind::Enemy}) {
        const Posed standing = Pose(kind, PoseState::Dead, 0.0f);
        const Posed down = Pose(kind, PoseState::Dead, 1.0f);
        EXPECT_NEAR(standing.Of(kPartHead).centre().z, 0.0f, 0.05f);
        EXPECT_LT(down.Of(kPartHead).centre().z, -0.8f * FigureHeight(kind) + 0.3f) << "backwards";
        EXPECT_LT(down.Of(kPartHead).centre().y, 0.45f) << "lying";
        EXPECT_GT(down.Body().lo.y, -0.05f) << "not through the ground";
        const Posed later = Pose(kind, PoseState::Dead, 5.0f);
        EXPECT_NEAR(later.Of(kPartHead).centre().z, down.Of(kPartHead).centre().z, 1e-4f);
    }
}

TEST(CharacterPoseTest, RollTumblesForwardAboveTheGround) {
    const float period = 0.55f;
    const Posed quarter = Pose(FigureKind::Character, PoseState::Roll, period * 0.25f);
    EXPECT_GT(quarter.Of(kPartHead).centre().z, 0.2f) << "head goes forward first";
    for (float t = 0.0f; t < period; t += period / 8) {
        const Posed p = Pose(FigureKind::Character, PoseState::Roll, t);
        EXPECT_GT(p.Body().lo.y, -0.1f) << "at " << t;
    }
    const Posed full = Pose(FigureKind::Character, PoseState::Roll, period);
    const Posed start = Pose(FigureKind::Character, PoseState::Roll, 0.0f);
    EXPECT_NEAR(full.Of(kPartHead).centre().y, start.Of(kPartHead).centre().y, 1e-3f) << "one turn per period";
}

TEST(CharacterPoseTest, FarFiguresLeaveOutTheSmallParts) {
    PoseInput in;
    FigureParts parts;
    const int near = PoseFigure(FigureKind::Enemy, in, parts);
    in.detail = false;
    const int far = PoseFigure(FigureKind::Enemy, in, parts);
    EXPECT_EQ(far, 7) << "shadow, body, head, two arms, two legs";
    EXPECT_GT(near, far);
}

}  // namespace
}  // namespace platform::sdl

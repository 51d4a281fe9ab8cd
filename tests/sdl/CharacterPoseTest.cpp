// The procedural figures: which Animator parameters pick which pose, and what each pose does to the
// body (measured on the posed parts' vertices, as the renderer would draw them); every figure kind within
// its part limit and its culling sphere; the shop's characters told apart by shape; bosses and flyers.
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/CharacterPose.h"

namespace platform::sdl {
namespace {

// Checks the posed figures by geometry rather than by matrices: Pose fills a PoseInput, PoseFigure
// turns it into mesh parts, and PartExtent measures each part's transformed vertices. Two clocks
// go in. The tests drive falling, jumping and rolling by the state's own time, and strides and
// wing beats by the running time. Walking figures begin with the same seven parts (shadow, body,
// head, arms, legs), so the tests reach those by fixed index, while flyers have no shadow and are
// measured over all their parts. The tests share no state and can run in any order.
struct Extent {
    // Starts inside out so that the first vertex sets both corners, whatever its sign. A part
    // without vertices would keep these values, and its centre would come out as the origin.
    glm::vec3 lo{1e9f}, hi{-1e9f};
    glm::vec3 centre() const { return (lo + hi) * 0.5f; }
};
// Each vertex is transformed before it is measured. Transforming the mesh's own box instead would
// give a larger box for a rotated part, and the checks for feet on the ground would fail on tilted
// limbs.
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
    // The index must be below count; nothing here checks it, which is why tests assert the count
    // before they use a named part.
    Extent Of(int i) const { return PartExtent(parts[i]); }
    Extent Body() const {  // everything but the ground shadow
        Extent e;
        // Index 0 is the shadow for walking figures only. A flyer has a real part there, so its
        // extent has to be gathered from 0 instead.
        for (int i = 1; i < count; ++i) {
            const Extent p = Of(i);
            e.lo = glm::min(e.lo, p.lo);
            e.hi = glm::max(e.hi, p.hi);
        }
        return e;
    }
};
// The defaults suit tests that look at one state: near detail, no phase offset and a fixed running
// time. A test about strides or wings has to pass the time itself, since stateTime does not move
// them.
Posed Pose(FigureKind kind, PoseState state, float stateTime, float time = 0.3f, float phase = 0.0f,
           bool detail = true) {
    Posed p;
    PoseInput in;
    in.state = state;
    in.stateTime = stateTime;
    in.time = time;
    in.phase = phase;
    in.detail = detail;
    // PoseFigure writes the parts in place and returns how many it filled; entries from count
    // onwards are not part of the figure.
    p.count = PoseFigure(kind, in, p.parts);
    return p;
}

// The figures held to the same standing height and to carrying a gun as their last part. A kind
// added here has to meet both, and must differ in shape from the others.
constexpr FigureKind kSquad[] = {FigureKind::Character, FigureKind::Soldier, FigureKind::Ninja, FigureKind::Robot,
                                 FigureKind::Knight,    FigureKind::Wizard,  FigureKind::Pirate};
constexpr FigureKind kBosses[] = {FigureKind::Ogre, FigureKind::Golem, FigureKind::Yeti, FigureKind::Demon,
                                  FigureKind::Lava};
constexpr FigureKind kFlyers[] = {FigureKind::Bee, FigureKind::Drone, FigureKind::Ghost, FigureKind::Bat,
                                  FigureKind::Phoenix};
// Seven squad figures, the enemy and five bosses: thirteen kinds that stand on the ground over a
// shadow. Flyers are left out because their origin is the middle of the body, so a check for feet
// at height zero would not fit them.
std::vector<FigureKind> Walkers() {
    std::vector<FigureKind> v(std::begin(kSquad), std::end(kSquad));
    v.push_back(FigureKind::Enemy);
    v.insert(v.end(), std::begin(kBosses), std::end(kBosses));
    return v;
}
std::string Name(FigureKind k) { return "figure " + std::to_string(static_cast<int>(k)); }

// Parameters are added without clearing the earlier ones, so each expectation also shows that the
// new one outranks those still set. The order proved is Dead, Win, Roll, Run, then Idle.
TEST(CharacterPoseTest, AnimatorParametersPickThePoseByPriority) {
    Engine engine;
    Animator* a = engine.scene().CreateObject("figure")->AddComponent<Animator>();
    // A figure without an Animator must still get a pose, so null means Idle.
    EXPECT_EQ(PoseStateOf(nullptr), PoseState::Idle);
    EXPECT_EQ(PoseStateOf(a), PoseState::Idle);
    a->SetFloat("Move", 0.5f);
    EXPECT_EQ(PoseStateOf(a), PoseState::Idle) << "only above one half";
    a->SetFloat("Move", 0.6f);
    EXPECT_EQ(PoseStateOf(a), PoseState::Run);
    // Move goes back to zero so that Running alone accounts for the next Run.
    a->SetFloat("Move", 0.0f);
    a->SetFloat("Running", 1.0f);
    EXPECT_EQ(PoseStateOf(a), PoseState::Run);
    // Running is still 1 here, so Roll has to win over it.
    a->SetBool("Roll", true);
    EXPECT_EQ(PoseStateOf(a), PoseState::Roll);
    a->SetBool("PlayerWin", true);
    EXPECT_EQ(PoseStateOf(a), PoseState::Win);
    a->SetBool("Dead", true);
    EXPECT_EQ(PoseStateOf(a), PoseState::Dead);
}

TEST(CharacterPoseTest, StandingFiguresStandOnTheGroundAtTheirHeight) {
    for (FigureKind kind : Walkers()) {
        SCOPED_TRACE(Name(kind));
        const Posed p = Pose(kind, PoseState::Idle, 1.0f, 0.0f);
        // Guards the named indices used below: with fewer than seven parts, the arms or legs would
        // be read from entries that were not filled.
        ASSERT_GE(p.count, 7);
        ASSERT_LE(p.count, kMaxFigureParts);
        const Extent body = p.Body();
        // Measured without the shadow, whose disc floats at 0.02 and would otherwise hide feet
        // that hang slightly above the ground.
        EXPECT_NEAR(body.lo.y, 0.0f, 0.03f) << "feet on the ground";
        EXPECT_NEAR(body.hi.y, FigureHeight(kind), 0.06f);
        EXPECT_NEAR(p.Of(kPartShadow).centre().y, 0.02f, 1e-3f);
        EXPECT_EQ(p.parts[kPartShadow].mesh, MeshId::Disc);
        EXPECT_GT(p.Of(kPartHead).lo.y, p.Of(kPartBody).centre().y) << "head above the body";
        // Left is the negative X side for walking figures, which face +Z.
        EXPECT_LT(p.Of(kPartArmLeft).centre().x, 0.0f);
        EXPECT_GT(p.Of(kPartArmRight).centre().x, 0.0f);
    }
    EXPECT_GT(FigureHeight(FigureKind::Enemy), FigureHeight(FigureKind::Character)) << "enemies are bulkier";
    // The shop's characters share the squad's size; bosses tower over them.
    for (FigureKind kind : kSquad) {
        const Extent body = Pose(kind, PoseState::Idle, 0.0f).Body();
        // The head's top must lie between 1.29 and 1.35 for every squad figure. Hats and helmets
        // are separate parts, so they count only towards the 1.8 limit on the next line.
        EXPECT_NEAR(Pose(kind, PoseState::Idle, 0.0f).Of(kPartHead).hi.y, 1.32f, 0.03f) << Name(kind);
        EXPECT_LE(body.hi.y, 1.8f) << Name(kind) << ": headgear included";
    }
    for (FigureKind kind : kBosses) {
        EXPECT_GE(FigureHeight(kind), 3.2f) << Name(kind);
        EXPECT_LE(FigureHeight(kind), 3.8f) << Name(kind);
    }
}

// Each figure, in every state, at many moments, near and far: no more parts than the array holds, and
// every vertex inside the sphere the renderer culls it with.
TEST(CharacterPoseTest, EveryFigureStaysWithinItsPartsAndItsBounds) {
    // Runs up to Count, so a newly added kind is tested without touching this list.
    for (int k = 0; k < static_cast<int>(FigureKind::Count); ++k) {
        const FigureKind kind = static_cast<FigureKind>(k);
        SCOPED_TRACE(Name(kind));
        const MeshSphere bounds = FigureBounds(kind);
        float reach = 0.0f;
        // Dead has to stay the last state for this loop to reach them all. Each state is sampled
        // at 36 moments, from 0 to 2.45 seconds, with and without detail.
        for (int state = 0; state <= static_cast<int>(PoseState::Dead); ++state)
            for (float t = 0.0f; t < 2.5f; t += 0.07f)
                for (bool detail : {true, false}) {
                    // The same t feeds both clocks, so state animations and running cycles advance
                    // together. The phase of 1.3 keeps the stride from starting at its neutral
                    // point.
                    const Posed p = Pose(kind, static_cast<PoseState>(state), t, t, 1.3f, detail);
                    ASSERT_GT(p.count, 0);
                    ASSERT_LE(p.count, kMaxFigureParts);
                    for (int i = 0; i < p.count; ++i)
                        for (const glm::vec3& v : MeshDataOf(p.parts[i].mesh).positions) {
                            const glm::vec3 at(p.parts[i].local * glm::vec4(v, 1.0f));
                            // Distance is taken from the sphere's centre, not from the figure's
                            // origin, as a culling test would measure it.
                            reach = std::max(reach, glm::length(at - bounds.centre));
                        }
                }
        // A vertex outside the sphere could vanish while still on screen. The next check sets the
        // other limit: for a radius of 2, the farthest vertex must lie between 1.5 and 2.
        EXPECT_LE(reach, bounds.radius);
        EXPECT_GT(reach, 0.75f * bounds.radius) << "not needlessly loose";
    }
}

// The shop sells them as different characters, so they must differ in shape, not only in colour.
TEST(CharacterPoseTest, TheShopsCharactersDifferInShape) {
    // Keyed by shape, so that a second figure with the same signature finds the first one's entry
    // and the failure message can name both.
    std::map<std::vector<std::tuple<int, int, int, int>>, FigureKind> shapes;
    for (FigureKind kind : kSquad) {
        const Posed p = Pose(kind, PoseState::Idle, 0.0f, 0.0f);
        // The parts' meshes and their sizes in centimetres, in order.
        std::vector<std::tuple<int, int, int, int>> signature;
        // Rounding to centimetres hides float noise, so 0.304 and 0.296 both count as 30.
        // Positions are not part of the signature: two figures with equal parts placed differently
        // would still count as the same shape.
        for (int i = 0; i < p.count; ++i) {
            const glm::vec3 size = p.Of(i).hi - p.Of(i).lo;
            signature.emplace_back(static_cast<int>(p.parts[i].mesh), std::lround(size.x * 100),
                                   std::lround(size.y * 100), std::lround(size.z * 100));
        }
        // emplace does not overwrite: for a repeated signature it returns the existing entry and
        // false.
        const auto [it, fresh] = shapes.emplace(signature, kind);
        EXPECT_TRUE(fresh) << Name(kind) << " is shaped like " << Name(it->second);
        EXPECT_GT(p.count, 7) << Name(kind) << ": the gun at least";
    }
}

TEST(CharacterPoseTest, RunningSwingsTheLegsInOppositionWithEachFiguresPhase) {
    // A quarter of the stride cycle in: the legs are at their widest.
    const float quarter = 0.25f / 2.2f;
    // At 2.2 strides a second, a quarter of a cycle is about 0.114 seconds. The state time stays
    // 0, which shows that the stride follows the running time.
    const Posed p = Pose(FigureKind::Character, PoseState::Run, 0.0f, quarter);
    const float left = p.Of(kPartLegLeft).centre().z, right = p.Of(kPartLegRight).centre().z;
    EXPECT_GT(std::abs(left), 0.1f);
    // Equal and opposite offsets: whatever one leg gains forwards, the other has backwards.
    EXPECT_NEAR(left, -right, 1e-3f);
    // Arms forward, holding the gun.
    EXPECT_GT(p.Of(kPartArmLeft).centre().z, 0.1f);
    // Another phase, another moment of the stride.
    const Posed q = Pose(FigureKind::Character, PoseState::Run, 0.0f, quarter, glm::half_pi<float>());
    EXPECT_GT(std::abs(q.Of(kPartLegLeft).centre().z - left), 0.1f);
    // The phase comes from the object's id alone. Neighbouring ids must differ, or a crowd would
    // march in step, and the same id must repeat its value, or a figure's legs would jump between
    // frames.
    EXPECT_NE(PhaseOf(ObjectId{1, 1}), PhaseOf(ObjectId{2, 1}));
    EXPECT_EQ(PhaseOf(ObjectId{5, 3}), PhaseOf(ObjectId{5, 3}));
}

TEST(CharacterPoseTest, EverySquadCharacterRunsHoldingTheGunForward) {
    const float quarter = 0.25f / 2.2f;
    for (FigureKind kind : kSquad) {
        SCOPED_TRACE(Name(kind));
        const Posed p = Pose(kind, PoseState::Run, 0.0f, quarter);
        EXPECT_GT(p.Of(kPartArmLeft).centre().z, 0.1f);
        EXPECT_GT(p.Of(kPartArmRight).centre().z, 0.1f);
        EXPECT_GT(std::abs(p.Of(kPartLegLeft).centre().z), 0.1f);
        // The mirror rule has to hold for every body shape, not just the plain character's.
        EXPECT_NEAR(p.Of(kPartLegLeft).centre().z, -p.Of(kPartLegRight).centre().z, 1e-3f);
        // The gun is the last part, out in front at the hands.
        const Extent gun = p.Of(p.count - 1);
        // Relies on PoseFigure adding the gun after everything else, headgear included. A part
        // appended after it would be measured as the gun.
        EXPECT_EQ(p.parts[p.count - 1].mesh, MeshId::Box);
        EXPECT_GT(gun.hi.z, 0.45f);
        // Same moment without detail: the figure must lose at least one part.
        const Posed far = Pose(kind, PoseState::Run, 0.0f, quarter, 0.0f, false);
        EXPECT_LT(far.count, p.count) << "the gun is a detail";
    }
}

TEST(CharacterPoseTest, BossesStompToppleAndNeverJump) {
    for (FigureKind kind : kBosses) {
        SCOPED_TRACE(Name(kind));
        const float h = FigureHeight(kind);
        // A stomp lifts the whole body between steps and drops it onto each foot.
        float lowest = 1e9f, highest = -1e9f;
        // Fifty samples over one second, so both the lifted and the dropped part of a step are
        // caught without knowing the stomp's rate.
        for (float t = 0.0f; t < 1.0f; t += 0.02f) {
            const float y = Pose(kind, PoseState::Run, 0.0f, t).Of(kPartBody).centre().y;
            lowest = std::min(lowest, y), highest = std::max(highest, y);
        }
        EXPECT_GT(highest - lowest, 0.1f);
        // Toppled: lying low behind where it stood, above the ground, and it stays there.
        const Posed down = Pose(kind, PoseState::Dead, 2.0f);
        // The limits scale with the boss. At a height of 3.5, the head must be more than 2.1
        // behind the origin and below 1.4, and no part may sink deeper than 0.35.
        EXPECT_LT(down.Of(kPartHead).centre().z, -0.6f * h);
        EXPECT_LT(down.Of(kPartHead).centre().y, 0.4f * h);
        EXPECT_GT(down.Body().lo.y, -0.1f * h);
        // The fall must be over within two seconds and then hold, not loop or drift.
        EXPECT_NEAR(Pose(kind, PoseState::Dead, 4.0f).Of(kPartHead).centre().z, down.Of(kPartHead).centre().z, 1e-4f);
        // A boss told to jump or roll just stands its ground.
        EXPECT_NEAR(Pose(kind, PoseState::Win, 0.3f).Body().lo.y, 0.0f, 0.03f);
        EXPECT_NEAR(Pose(kind, PoseState::Roll, 0.2f).Of(kPartHead).centre().z,
                    Pose(kind, PoseState::Idle, 0.2f).Of(kPartHead).centre().z, 0.2f);
    }
}

TEST(CharacterPoseTest, FlyersHoverFacingMinusZAndMoveByTime) {
    for (FigureKind kind : kFlyers) {
        SCOPED_TRACE(Name(kind));
        ASSERT_TRUE(IsFlyer(kind));
        const Posed p = Pose(kind, PoseState::Idle, 0.0f, 0.4f);
        // Gathered from index 0, since a flyer's first part belongs to its body and Body() would
        // skip it.
        Extent all;
        for (int i = 0; i < p.count; ++i) {
            EXPECT_NE(p.parts[i].mesh, MeshId::Disc) << "no ground shadow";
            const Extent e = p.Of(i);
            all.lo = glm::min(all.lo, e.lo), all.hi = glm::max(all.hi, e.hi);
        }
        const glm::vec3 size = all.hi - all.lo;
        // Only the larger horizontal side is limited, so wide-winged and long-bodied flyers can
        // share one size range.
        EXPECT_GE(std::max(size.x, size.z), 1.0f);
        EXPECT_LE(std::max(size.x, size.z), 1.45f);
        EXPECT_LT(glm::length(all.centre()), 0.3f) << "the origin is the body's centre";
        // The face (eyes, lens, fangs: the details a far one drops) is on the -Z side.
        const Posed plain = Pose(kind, PoseState::Idle, 0.0f, 0.4f, 0.0f, false);
        ASSERT_LT(plain.count, p.count);
        // Takes the foremost part centre of the detailed figure; starting from zero means that
        // parts behind the middle are ignored.
        float faceZ = 0.0f;
        for (int i = 0; i < p.count; ++i) faceZ = std::min(faceZ, p.Of(i).centre().z);
        EXPECT_LT(faceZ, -0.25f);
        // Wings flap and rotors spin: a moment later the parts have moved, and the state does not matter.
        const Posed later = Pose(kind, PoseState::Idle, 0.0f, 0.6f);
        // Centre shift and size change are added together because a rotor spinning about its
        // middle keeps its centre and only its box changes.
        float moved = 0.0f;
        for (int i = 0; i < p.count; ++i)
            moved = std::max(moved, glm::length(later.Of(i).centre() - p.Of(i).centre()) +
                                        glm::length((later.Of(i).hi - later.Of(i).lo) - (p.Of(i).hi - p.Of(i).lo)));
        EXPECT_GT(moved, 0.03f);
        // The running time is the same as for p while the state and its time differ, so any change
        // in height would come from the state.
        const Posed dead = Pose(kind, PoseState::Dead, 1.0f, 0.4f);
        EXPECT_NEAR(dead.Of(0).centre().y, p.Of(0).centre().y, 1e-5f);
    }
}

// Figures are instanced per primitive: every part of every figure is one of the shared meshes, so a
// new character or boss adds no draw call of its own.
TEST(CharacterPoseTest, FiguresAreBuiltFromTheSharedPrimitives) {
    // The complete list of meshes a figure may use. A kind built with another mesh fails here, in
    // whichever state uses it.
    const std::set<MeshId> shared = {MeshId::Box,  MeshId::Sphere, MeshId::SphereLow, MeshId::Capsule,
                                     MeshId::Cone, MeshId::Disc,   MeshId::Drum,      MeshId::Dome};
    for (int k = 0; k < static_cast<int>(FigureKind::Count); ++k)
        for (int state = 0; state <= static_cast<int>(PoseState::Dead); ++state) {
            const Posed p = Pose(static_cast<FigureKind>(k), static_cast<PoseState>(state), 0.5f);
            for (int i = 0; i < p.count; ++i)
                EXPECT_TRUE(shared.count(p.parts[i].mesh)) << Name(static_cast<FigureKind>(k)) << " part " << i;
        }
}

TEST(CharacterPoseTest, WinJumpsWithTheArmsUp) {
    // The whole jump lasts 0.6 seconds, so 0.3 is its highest point and the start, checked last,
    // is on the ground.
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
        // At state time 0 the fall has not begun, so the head must still be above the feet;
        // otherwise the figure would snap when it dies.
        const Posed standing = Pose(kind, PoseState::Dead, 0.0f);
        const Posed down = Pose(kind, PoseState::Dead, 1.0f);
        EXPECT_NEAR(standing.Of(kPartHead).centre().z, 0.0f, 0.05f);
        // The limit follows the height: a figure 1.5 tall must have its head beyond -0.9.
        EXPECT_LT(down.Of(kPartHead).centre().z, -0.8f * FigureHeight(kind) + 0.3f) << "backwards";
        EXPECT_LT(down.Of(kPartHead).centre().y, 0.45f) << "lying";
        EXPECT_GT(down.Body().lo.y, -0.05f) << "not through the ground";
        // Four seconds later the head has not moved, so the fall is clamped at its end rather than
        // repeated.
        const Posed later = Pose(kind, PoseState::Dead, 5.0f);
        EXPECT_NEAR(later.Of(kPartHead).centre().z, down.Of(kPartHead).centre().z, 1e-4f);
    }
}

TEST(CharacterPoseTest, RollTumblesForwardAboveTheGround) {
    const float period = 0.55f;
    // A quarter of the period is 0.1375 seconds. The head is in front by then, which tells a
    // forward roll from a backward one.
    const Posed quarter = Pose(FigureKind::Character, PoseState::Roll, period * 0.25f);
    EXPECT_GT(quarter.Of(kPartHead).centre().z, 0.2f) << "head goes forward first";
    // Samples every eighth of the turn, since the lowest part changes as the body goes round.
    for (float t = 0.0f; t < period; t += period / 8) {
        const Posed p = Pose(FigureKind::Character, PoseState::Roll, t);
        EXPECT_GT(p.Body().lo.y, -0.1f) << "at " << t;
    }
    // The head's height matches at both ends of the period, so repeated rolls join without a jump.
    const Posed full = Pose(FigureKind::Character, PoseState::Roll, period);
    const Posed start = Pose(FigureKind::Character, PoseState::Roll, 0.0f);
    EXPECT_NEAR(full.Of(kPartHead).centre().y, start.Of(kPartHead).centre().y, 1e-3f) << "one turn per period";
}

TEST(CharacterPoseTest, FarFiguresLeaveOutTheSmallParts) {
    PoseInput in;
    FigureParts parts;
    // A default PoseInput has detail on. The second call reuses the same array, which is fine as
    // only the two counts are compared.
    const int near = PoseFigure(FigureKind::Enemy, in, parts);
    in.detail = false;
    const int far = PoseFigure(FigureKind::Enemy, in, parts);
    // An exact count: the seven parts with fixed indices must survive at any distance, and
    // everything else has to go.
    EXPECT_EQ(far, 7) << "shadow, body, head, two arms, two legs";
    EXPECT_GT(near, far);
}

}  // namespace
}  // namespace platform::sdl

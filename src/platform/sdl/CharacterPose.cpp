/*
 * Builds a figure for one moment as a list of scaled and placed meshes, with no memory between
 * calls. PoseFigure is the way in: flyers are passed on to PoseFlyer, while a walking figure takes
 * its proportions from BuildOf, its joint angles from PoseJoints and its frames from MakeRig.
 * PutBase then writes the common parts, and a dress function adds what sets the kind apart.
 * PoseStateOf and PhaseOf derive a pose state and a cycle offset from an animator and an object
 * id. FigureHeight and FigureBounds depend on the kind alone.
 */
#include "platform/sdl/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Animator.h"
#include "platform/sdl/FigureKit.h"

namespace platform::sdl {
namespace {

using namespace figure;

// Used both for bare heads and for the strip of face in the ninja's mask, so the two match.
constexpr uint32_t kSkin = 0xffd7b0;
constexpr uint32_t kSteel = 0xb8c0cc;
constexpr uint32_t kDark = 0x2a2a30;

// The squad's figure and its shop variants share these proportions; the variants change a few.
constexpr Build kCharacter = {.hipY = 0.50f,
                              .legLength = 0.50f,
                              .legWidth = 0.13f,
                              .legDepth = 0.14f,
                              .legSpread = 0.09f,
                              .bodyY = 0.74f,
                              .bodyWidth = 0.36f,
                              .bodyHeight = 0.52f,
                              .bodyDepth = 0.26f,
                              .headY = 1.15f,
                              .headSize = 0.34f,
                              .shoulderY = 0.93f,
                              .shoulderX = 0.24f,
                              .armLength = 0.40f,
                              .armWidth = 0.10f,
                              .shadowSize = 0.62f,
                              .runHz = 2.2f,
                              .top = 1.32f};

// Takes the build by value, so the shared proportions stay as they are and only the copy gets a
// new height.
constexpr Build WithTop(Build b, float top) {
    b.top = top;
    return b;
}

constexpr Build kSoldier = WithTop(kCharacter, 1.39f);
// A lambda called on the spot lets several fields change while the result is still a compile-time
// constant.
constexpr Build kNinja = [] {
    Build b = kCharacter;
    b.legWidth = 0.11f, b.legDepth = 0.12f, b.legSpread = 0.08f;
    b.bodyWidth = 0.29f, b.bodyDepth = 0.22f, b.bodyHeight = 0.54f;
    b.shoulderX = 0.2f, b.armWidth = 0.085f;
    b.top = 1.32f;
    return b;
}();
constexpr Build kRobot = [] {
    Build b = kCharacter;
    b.bodyMesh = MeshId::Box, b.headMesh = MeshId::Box;
    b.bodyWidth = 0.42f, b.bodyHeight = 0.46f, b.bodyDepth = 0.3f;
    b.headScale = {0.38f, 0.3f, 0.34f};
    b.headY = 1.14f;
    b.shoulderX = 0.27f, b.armWidth = 0.11f;
    // The ball on the antenna ends at 1.14 + 0.36 + 0.0375, about 1.54.
    b.top = 1.56f;  // the antenna
    return b;
}();
constexpr Build kKnight = [] {
    Build b = kCharacter;
    b.headMesh = MeshId::SphereLow;  // inside the helm
    b.shoulderX = 0.25f;
    b.top = 1.62f;  // the plume
    return b;
}();
// The tip is near 1.15 + 0.11 + 0.45 = 1.71, a little less with the hat tilted back.
constexpr Build kWizard = WithTop(kCharacter, 1.72f);  // the hat's tip
constexpr Build kPirate = [] {
    Build b = kCharacter;
    b.bodyWidth = 0.42f, b.bodyDepth = 0.32f;
    b.shoulderX = 0.26f;
    b.top = 1.38f;
    return b;
}();
// The horns count towards top even when detail is off and they are not drawn, so the height does
// not change with detail.
constexpr Build kEnemy = {.hipY = 0.60f,
                          .legLength = 0.60f,
                          .legWidth = 0.22f,
                          .legDepth = 0.24f,
                          .legSpread = 0.17f,
                          .bodyY = 0.96f,
                          .bodyWidth = 0.70f,
                          .bodyHeight = 0.72f,
                          .bodyDepth = 0.46f,
                          .headY = 1.48f,
                          .headSize = 0.46f,
                          .shoulderY = 1.22f,
                          .shoulderX = 0.45f,
                          .armLength = 0.56f,
                          .armWidth = 0.18f,
                          .shadowSize = 0.95f,
                          .runHz = 1.7f,
                          .top = 1.83f};  // the horns

// Both tests compare enum positions: squad kinds must come first and end with Pirate, and the
// bosses must lie together from Ogre to Lava. A kind inserted elsewhere would change group.
bool IsSquad(FigureKind k) { return k <= FigureKind::Pirate; }
bool IsBoss(FigureKind k) { return k >= FigureKind::Ogre && k <= FigureKind::Lava; }

// Kinds not listed go to BossBuild, which answers with the ogre's build for anything it does not
// know.
const Build& BuildOf(FigureKind kind) {
    switch (kind) {
        case FigureKind::Character:
            return kCharacter;
        case FigureKind::Soldier:
            return kSoldier;
        case FigureKind::Ninja:
            return kNinja;
        case FigureKind::Robot:
            return kRobot;
        case FigureKind::Knight:
            return kKnight;
        case FigureKind::Wizard:
            return kWizard;
        case FigureKind::Pirate:
            return kPirate;
        case FigureKind::Enemy:
            return kEnemy;
        default:
            return BossBuild(kind);
    }
}

// Height of a mesh that is 1 unit before scaling (boxes, spheres), or 2 (capsules, drums).
float UnitHeight(MeshId mesh) { return mesh == MeshId::Capsule || mesh == MeshId::Drum ? 2.0f : 1.0f; }

// Turns state and time into joint angles in degrees. A limb hangs along -Y, so a negative swing
// brings it forward. The state-driven moves use stateTime and start with the state; running and
// breathing use in.time and carry on across state changes.
Joints PoseJoints(const PoseInput& in, const Build& b, bool squad) {
    Joints j;
    // One full turn is a left and a right step, so runHz 2.2 means 4.4 steps a second.
    const float cycle = in.time * b.runHz * glm::two_pi<float>() + in.phase;
    PoseState state = in.state;
    // Heavy figures neither hop nor roll, so they stand and breathe instead.
    if (b.heavy && (state == PoseState::Win || state == PoseState::Roll)) state = PoseState::Idle;
    switch (state) {
        case PoseState::Run: {
            const float s = std::sin(cycle);
            if (b.heavy) {
                // A stomp: the body rises between steps and drops onto each foot, rolling onto it.
                const float c = std::cos(cycle);
                // The squared cosine is 0 when the legs are furthest apart and gives the full 0.16
                // as they pass, twice per cycle. The tilt changes side with each step.
                j.root = Translate({0.0f, 0.16f * c * c, 0.0f}) * RotZ(4.0f * s);
                j.legLeft = 30.0f * s;
                j.legRight = -30.0f * s;
                // Each arm swings against the leg on its side. The constant -8 keeps both a little
                // forward.
                j.armLeft = -30.0f * s - 8.0f;
                j.armRight = 30.0f * s - 8.0f;
                j.armSpread = 10.0f;
                j.bodyLean = 10.0f;
                break;
            }
            // Highest as the legs pass each other and lowest at full stride, so the body bobs once
            // per step.
            j.root = Translate({0.0f, 0.06f * std::abs(std::cos(cycle)), 0.0f});
            j.legLeft = 38.0f * s;
            j.legRight = -38.0f * s;
            if (squad) {
                // Arms forward holding the gun, bobbing a little with the stride.
                j.armLeft = j.armRight = -80.0f + 4.0f * s;
            } else {
                j.armLeft = -40.0f * s;
                j.armRight = 40.0f * s;
            }
            j.bodyLean = 8.0f;
            break;
        }
        case PoseState::Win: {
            const float period = 0.6f;
            // u runs from 0 to 1 in each hop. The phase is below 6.29, so it shifts the hop by at
            // most 0.31 s, about half a period, and a crowd does not jump as one.
            const float u = std::fmod(in.stateTime + in.phase * 0.05f, period) / period;
            // The sine is 0 at both ends of u and 0.45 high in the middle, so the figure is on the
            // ground when u starts again and there is no jerk.
            j.root = Translate({0.0f, 0.45f * std::sin(u * glm::pi<float>()), 0.0f});
            const float wave = 12.0f * std::sin(in.stateTime * 9.0f + in.phase);
            // The arms wave in opposite directions about 170, nearly straight up. Their average
            // stays at 170, which keeps the gun steady.
            j.armLeft = 170.0f + wave;
            j.armRight = 170.0f - wave;
            j.armSpread = 18.0f;
            j.legLeft = j.legRight = -12.0f * std::sin(u * glm::pi<float>());
            break;
        }
        case PoseState::Roll: {
            const float period = 0.55f;
            // One turn takes 0.55 s. The angle keeps growing, which does no harm because the
            // rotation repeats every 360 degrees.
            const float angle = 360.0f * in.stateTime / period;
            // Spin about the middle of the tucked body, which reaches about as far as it is high: the
            // head and the knees just clear the ground on the way round.
            const float centre = b.bodyY;
            // Read from right to left: bring the body's centre to the origin, turn, and lift it
            // back to 0.98 of its height. Without the first step the figure would swing round its
            // feet.
            j.root = Translate({0.0f, centre * 0.98f, 0.0f}) * RotX(angle) * Translate({0.0f, -centre, 0.0f});
            j.legLeft = j.legRight = -75.0f;  // knees to the chest
            j.armLeft = j.armRight = -60.0f;
            j.bodyLean = 25.0f;
            break;
        }
        case PoseState::Dead: {
            // Every term below is multiplied by k, so the fall starts from the plain standing pose
            // without a jump and all the parts arrive together.
            const float k = EaseOut(in.stateTime / b.fallTime);
            j.dead = k;
            // Backwards about the heels, resting on the back once down.
            j.root = Translate({0.0f, 0.5f * b.bodyDepth * k, -0.1f * k}) * RotX(-90.0f * k);
            j.armLeft = j.armRight = 210.0f * k;  // thrown back over the head
            j.armSpread = 30.0f * k;
            j.legLeft = 10.0f * k;
            j.legRight = -5.0f * k;
            break;
        }
        case PoseState::Idle: {
            // A breath takes about 2.6 s, or 3.9 s for heavy figures.
            const float s = std::sin(in.time * (b.heavy ? 1.6f : 2.4f) + in.phase);
            j.breathe = 1.0f + 0.03f * s;
            // The squad's arms move together so that the gun is not twisted. Others sway them in
            // opposite directions.
            j.armLeft = squad ? -10.0f + 3.0f * s : 4.0f * s;
            j.armRight = squad ? -10.0f + 3.0f * s : -4.0f * s;
            if (b.heavy) {
                j.armSpread = 8.0f + 3.0f * s;
                j.bodyLean = 4.0f;
            }
            break;
        }
    }
    return j;
}

// Chains the frames from the root outwards. Build heights are measured from the ground but body,
// head and shoulders hang on the hip, so hipY is subtracted from each.
Rig MakeRig(const Build& b, const Joints& j) {
    Rig r;
    r.joints = j;
    r.hip = j.root * Translate({0.0f, b.hipY, 0.0f}) * RotX(j.bodyLean);
    // Breathing stretches this frame in height, and with it every detail attached to the body. The
    // head frame is built from the hip and keeps its shape.
    r.body = r.hip * Translate({0.0f, b.bodyY - b.hipY, 0.0f}) * Scale({1.0f, j.breathe, 1.0f});
    // The body stretches about its centre, so its top moves by half the added height: 0.26 * 0.03
    // = 0.0078 for the character. Head and shoulders get the same lift and stay joined to it.
    const float headLift = (b.bodyHeight * 0.5f) * (j.breathe - 1.0f);
    r.head = r.hip * Translate({0.0f, b.headY - b.hipY + headLift, 0.0f});
    // Kept relative to the hip, the space in which PutGun works out the hands.
    r.shoulderY = b.shoulderY - b.hipY + headLift;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const float swing = side == 0 ? j.armLeft : j.armRight;
        r.shoulder[side] = r.hip * Translate({sx * b.shoulderX, r.shoulderY, 0.0f});
        // The swing applies first and the spread then tips the swung arm outward. sx mirrors the
        // spread.
        r.arm[side] = r.shoulder[side] * RotZ(sx * j.armSpread) * RotX(swing);
        r.hand[side] = r.arm[side] * Translate({0.0f, -b.armLength, 0.0f});
        // Legs hang from the hip joint but do not lean with the body.
        const float legSwing = side == 0 ? j.legLeft : j.legRight;
        // Starts from the root instead of the hip frame, so a leaning body leaves the legs
        // upright.
        const glm::mat4 leg = j.root * Translate({sx * b.legSpread, b.hipY, 0.0f}) * RotX(legSwing);
        // With hipY equal to legLength this lands on the ground in a standing pose.
        r.foot[side] = leg * Translate({0.0f, -b.legLength, 0.0f});
    }
    return r;
}

// What every walking figure has: shadow, body, head, arms, legs, in the FigurePart order.
struct Look {
    // Defaults for the squad. LookOf changes only what differs and leaves body alone for every
    // kind.
    PartColour body = Shaded(1.0f);
    PartColour head = Own(kSkin);
    PartColour arm = Shaded(0.9f);
    PartColour leg = Shaded(0.55f);
};

// Character, Soldier, Knight, Wizard and Pirate have no case and keep the defaults with a bare
// skin head.
Look LookOf(FigureKind kind) {
    Look l;
    switch (kind) {
        case FigureKind::Enemy:
            l.head = Shaded(1.1f, 0.05f), l.arm = Shaded(0.85f);
            break;
        case FigureKind::Ninja:
            l.head = Shaded(0.78f);
            break;  // the hood
        case FigureKind::Robot:
            l.head = Shaded(1.05f, 0.3f), l.arm = Shaded(0.7f, 0.2f), l.leg = Shaded(0.6f, 0.15f);
            break;
        case FigureKind::Ogre:
            l.head = Shaded(1.05f), l.arm = Shaded(0.95f), l.leg = Shaded(0.82f);
            break;
        case FigureKind::Golem:
            l.head = Shaded(1.08f), l.arm = Shaded(0.92f), l.leg = Shaded(0.8f);
            break;
        case FigureKind::Yeti:
            l.head = Shaded(1.0f), l.arm = Shaded(0.95f), l.leg = Shaded(0.9f);
            break;
        case FigureKind::Demon:
            l.head = Shaded(1.05f), l.arm = Shaded(0.9f), l.leg = Shaded(0.6f);
            break;
        case FigureKind::Lava:
            l.head = Shaded(1.1f), l.arm = Shaded(0.9f), l.leg = Shaded(0.8f);
            break;
        default:
            break;
    }
    return l;
}

// Writes seven parts whatever the kind or detail: shadow, body, head, two arms, two legs, left
// before right. Extra parts have to follow these, or the order would no longer match.
void PutBase(const Build& b, const Rig& r, const Look& look, PartWriter& w) {
    // The shadow stays on the ground under the figure whatever the pose does.
    w.Put(MeshId::Disc, Translate({0.0f, 0.02f, 0.0f}) * Scale({b.shadowSize, 1.0f, b.shadowSize}),
          Own(0x000000, 0.28f));
    // Dividing by the mesh's own height makes the result exactly bodyHeight: a capsule arm of 1.45
    // is scaled by 0.725.
    w.Put(b.bodyMesh, r.body * Scale({b.bodyWidth, b.bodyHeight / UnitHeight(b.bodyMesh), b.bodyDepth}), look.body);
    // headScale gives a separate size for each axis. Without a positive x the head is equally
    // wide, high and deep.
    const glm::vec3 head = b.headScale.x > 0.0f ? b.headScale : glm::vec3(b.headSize);
    w.Put(b.headMesh, r.head * Scale(head), look.head);
    // Meshes are centred on their origin, so each arm moves down by half its length to hang from
    // the shoulder.
    for (int side = 0; side < 2; ++side)
        w.Put(b.armMesh,
              r.arm[side] * Translate({0.0f, -b.armLength * 0.5f, 0.0f}) *
                  Scale({b.armWidth, b.armLength / UnitHeight(b.armMesh), b.armWidth}),
              look.arm);
    // The legs are placed from the foot, half a length up, which brings their top to the hip.
    for (int side = 0; side < 2; ++side)
        w.Put(b.legMesh,
              r.foot[side] * Translate({0.0f, b.legLength * 0.5f, 0.0f}) *
                  Scale({b.legWidth, b.legLength / UnitHeight(b.legMesh), b.legDepth}),
              look.leg);
}

// The gun sits in the hands: at the end of the arms when they point forward, at the hip otherwise.
void PutGun(const Build& b, const Rig& r, PartWriter& w) {
    const Joints& j = r.joints;
    // The average of both arms gives one angle for a gun held on the centre line.
    const float armAngle = glm::radians((j.armLeft + j.armRight) * 0.5f);
    // The end of an arm at that angle, in hip space. Running at -80 with armLength 0.4: height
    // 0.43 - 0.07 = 0.36 and 0.39 forward. Spread is left out, since x stays 0.
    const glm::vec3 hand(0.0f, r.shoulderY - b.armLength * std::cos(armAngle), -b.armLength * std::sin(armAngle));
    // The gun's long side is Z and an arm hangs along -Y; the extra 90 degrees line the two up, so
    // the barrel continues the arms.
    w.Put(MeshId::Box,
          r.hip * Translate(hand + glm::vec3(0.0f, 0.04f, 0.08f)) * RotX(glm::degrees(armAngle) + 90.0f) *
              Scale({0.09f, 0.11f, 0.36f}),
          Own(0x2d3440));
}

// The details sit on the head and body frames, so helmet and pack follow the lean. The waist band
// is the one part that goes when detail is off.
void DressSoldier(const Build& b, const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour olive = Own(0x56663a), canvas = Own(0x8a7a52);
    // Helmet with a brim.
    w.Put(MeshId::Dome, r.head * Translate({0.0f, 0.02f, -0.005f}) * Scale({0.41f, 0.42f, 0.43f}), olive);
    w.Put(MeshId::Drum, r.head * Translate({0.0f, 0.025f, 0.01f}) * Scale({0.46f, 0.014f, 0.48f}), olive);
    // Backpack with a bedroll on top, riding on the body.
    const float back = -0.5f * b.bodyDepth;
    // The pack's front is 0.005 inside the back, so no gap opens between them.
    w.Put(MeshId::Box, r.body * Translate({0.0f, 0.05f, back - 0.07f}) * Scale({0.3f, 0.36f, 0.15f}), canvas);
    // A drum stands along Y; RotZ(90) lays it across the pack. Being 2 high unscaled, it becomes
    // 0.34 wide against the pack's 0.3.
    w.Put(MeshId::Drum, r.body * Translate({0.0f, 0.27f, back - 0.08f}) * RotZ(90.0f) * Scale({0.11f, 0.17f, 0.11f}),
          Own(0x6b5a3a));
    // Each side is 0.01 outside the body, enough for the belt to show.
    if (in.detail)
        w.Put(MeshId::Box, r.body * Translate({0.0f, -0.2f, 0.0f}) * Scale({0.38f, 0.05f, 0.28f}), Own(0x3f3a2a));
}

void DressNinja(const Build& b, const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour red = Own(0xd8343a);
    // The mask leaves a strip of face with the eyes.
    w.Put(MeshId::Box, r.head * Translate({0.0f, 0.025f, 0.118f}) * Scale({0.24f, 0.075f, 0.1f}), Own(kSkin));
    // The eyes end at 0.175 and the strip of face at 0.168, so they just stand out.
    if (in.detail)
        for (float sx : {-1.0f, 1.0f})
            w.Put(MeshId::SphereLow, r.head * Translate({sx * 0.055f, 0.028f, 0.165f}) * Scale({0.05f, 0.035f, 0.02f}),
                  Own(kDark));
    // Headband with two tails that flutter, more when running.
    w.Put(MeshId::Drum, r.head * Translate({0.0f, 0.075f, 0.0f}) * RotX(-8.0f) * Scale({0.355f, 0.024f, 0.355f}), red);
    const bool run = in.state == PoseState::Run;
    for (int k = 0; k < 2; ++k) {
        const float sx = k == 0 ? -1.0f : 1.0f;
        // Running makes the tails beat faster, 14 against 4 radians a second. The 1.3 per tail
        // keeps the two out of step.
        const float flutter = (run ? 10.0f : 8.0f) * std::sin(in.time * (run ? 14.0f : 4.0f) + in.phase + k * 1.3f);
        // Running holds them near level, about 5 degrees up; otherwise they droop by 35.
        const float lift = (run ? 5.0f : -35.0f) + flutter;
        // The tail turns at the knot behind the head. The last shift, half its length, comes after
        // the turn, or it would spin about its own middle.
        w.Put(MeshId::Box,
              r.head * Translate({sx * 0.03f, 0.08f, -0.17f}) * RotY(sx * 16.0f) * RotX(lift) *
                  Translate({0.0f, 0.0f, -0.13f}) * Scale({0.05f, 0.018f, 0.26f}),
              red);
    }
    // A sword across the back, its hilt over the right shoulder.
    const glm::mat4 blade = r.body * Translate({0.0f, 0.04f, -0.5f * b.bodyDepth - 0.03f}) * RotZ(-35.0f);
    // The -35 tilt takes the upper end to the right. The blade ends at 0.31, where the guard sits,
    // and the hilt goes on from 0.32 to 0.48.
    w.Put(MeshId::Box, blade * Scale({0.045f, 0.62f, 0.02f}), Own(0x9aa4b0));
    w.Put(MeshId::Box, blade * Translate({0.0f, 0.31f, 0.0f}) * Scale({0.13f, 0.03f, 0.05f}), Own(kDark));
    w.Put(MeshId::Box, blade * Translate({0.0f, 0.4f, 0.0f}) * Scale({0.04f, 0.16f, 0.04f}), Own(kDark));
}

void DressRobot(const Build& b, const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour metal = Own(0x9aa4b0);
    // The front of the box head. Pieces centred on it are half sunk, so the visor shows by 0.015.
    const float faceZ = 0.5f * b.headScale.z;
    w.Put(MeshId::Box, r.head * Translate({0.0f, 0.02f, faceZ}) * Scale({0.3f, 0.09f, 0.03f}), Glow(0x5fe0ff, 0.6f));
    // The mast starts at 0.15, the top of the 0.3 high head, and ends at 0.35 inside the ball.
    w.Put(MeshId::Box, r.head * Translate({0.0f, 0.25f, 0.0f}) * Scale({0.03f, 0.2f, 0.03f}), metal);
    w.Put(MeshId::SphereLow, r.head * Translate({0.0f, 0.36f, 0.0f}) * Scale(0.075f), Glow(0xff4040, 0.6f));
    for (float sx : {-1.0f, 1.0f})
        w.Put(MeshId::Drum,
              r.head * Translate({sx * 0.5f * b.headScale.x, 0.0f, 0.0f}) * RotZ(90.0f) * Scale({0.12f, 0.03f, 0.12f}),
              metal);
    if (in.detail) {
        w.Put(MeshId::Box, r.body * Translate({0.0f, 0.06f, 0.5f * b.bodyDepth}) * Scale({0.22f, 0.14f, 0.02f}),
              Own(0x2a3440));
        // Set 0.01 further out than the panel, so the light is not hidden in it.
        w.Put(MeshId::Box,
              r.body * Translate({0.05f, 0.06f, 0.5f * b.bodyDepth + 0.01f}) * Scale({0.05f, 0.05f, 0.02f}),
              Glow(0x7dff7a, 0.5f));
    }
}

void DressKnight(const Build& b, const Rig& r, PartWriter& w) {
    const PartColour steel = Own(kSteel);
    // A great helm with a rounded top, an eye slit and a plume.
    w.Put(MeshId::Drum, r.head * Translate({0.0f, 0.02f, 0.0f}) * Scale({0.375f, 0.19f, 0.375f}), steel);
    w.Put(MeshId::Dome, r.head * Translate({0.0f, 0.205f, 0.0f}) * Scale({0.375f, 0.14f, 0.375f}), steel);
    w.Put(MeshId::Box, r.head * Translate({0.0f, 0.04f, 0.186f}) * Scale({0.25f, 0.035f, 0.02f}), Own(0x1e2228));
    w.Put(MeshId::SphereLow, r.head * Translate({0.0f, 0.33f, -0.06f}) * RotX(-25.0f) * Scale({0.1f, 0.17f, 0.36f}),
          Own(0xe03a3a));
    // A round shield on the left forearm, facing out.
    const glm::mat4 shield =
        r.arm[0] * Translate({-0.5f * b.armWidth - 0.03f, -0.6f * b.armLength, 0.0f}) * RotZ(90.0f);
    // RotZ(90) points the shield's own Y away from the body, on the left arm's outer side. The
    // painted face below moves 0.02 along it and so covers the steel but for the rim. Both swing
    // with the arm.
    w.Put(MeshId::Drum, shield * Scale({0.4f, 0.02f, 0.36f}), steel);
    w.Put(MeshId::Drum, shield * Translate({0.0f, 0.02f, 0.0f}) * Scale({0.33f, 0.02f, 0.29f}), Shaded(1.0f, 0.1f));
    // Shoulder plates.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        // Fixed to the shoulder frame, so the plates do not turn with the arms.
        w.Put(
            MeshId::Dome,
            r.shoulder[side] * Translate({sx * 0.02f, -0.02f, 0.0f}) * RotZ(-sx * 20.0f) * Scale({0.2f, 0.16f, 0.22f}),
            steel);
    }
}

// Hat and beard follow the head, but the robe hangs on the root frame, so it stays upright when
// the body leans. It is centred at 0.48 and 0.96 high, which brings its hem to the ground.
void DressWizard(const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour hat = Shaded(0.72f);
    w.Put(MeshId::Drum, r.head * Translate({0.0f, 0.11f, 0.0f}) * RotX(-6.0f) * Scale({0.52f, 0.014f, 0.52f}), hat);
    // Raising the cone by half its height after the tilt makes it lean from its base on the brim,
    // not about its middle.
    w.Put(MeshId::Cone,
          r.head * Translate({0.0f, 0.11f, 0.0f}) * RotX(-10.0f) * Translate({0.0f, 0.225f, 0.0f}) *
              Scale({0.32f, 0.45f, 0.32f}),
          hat);
    w.Put(MeshId::Drum, r.head * Translate({0.0f, 0.135f, 0.0f}) * RotX(-6.0f) * Scale({0.3f, 0.025f, 0.3f}),
          Own(0xffd23f));
    // A white beard over the chest.
    w.Put(MeshId::Cone, r.head * Translate({0.0f, -0.16f, 0.1f}) * RotX(180.0f) * Scale({0.25f, 0.3f, 0.15f}),
          Own(0xf2f2f2));
    if (in.detail)
        w.Put(MeshId::SphereLow, r.head * Translate({0.0f, -0.03f, 0.158f}) * Scale({0.17f, 0.05f, 0.06f}), Own(0xf2f2f2));
    // The robe falls from the waist to the ground over the legs; the feet show when walking.
    w.Put(MeshId::Cone, r.joints.root * Translate({0.0f, 0.48f, 0.0f}) * Scale({0.6f, 0.96f, 0.5f}), Shaded(0.85f));
}

void DressPirate(const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour black = Own(0x24242a);
    // A tricorn: a crown, a brim and three turned-up sides.
    w.Put(MeshId::Dome, r.head * Translate({0.0f, 0.09f, 0.0f}) * Scale({0.34f, 0.24f, 0.34f}), black);
    w.Put(MeshId::Drum, r.head * Translate({0.0f, 0.1f, 0.0f}) * Scale({0.5f, 0.014f, 0.5f}), black);
    // The extra 180 puts one side at the back and the other two at the front left and right, so a
    // corner of the hat points forward. RotX(-20) leans their tops inward.
    for (float yaw : {0.0f, 120.0f, 240.0f})
        w.Put(MeshId::Box,
              r.head * Translate({0.0f, 0.1f, 0.0f}) * RotY(yaw + 180.0f) * Translate({0.0f, 0.04f, 0.21f}) *
                  RotX(-20.0f) * Scale({0.36f, 0.11f, 0.025f}),
              black);
    // Eye patch on its strap.
    w.Put(MeshId::Box, r.head * Translate({0.065f, 0.03f, 0.155f}) * RotY(22.0f) * Scale({0.085f, 0.075f, 0.03f}),
          black);
    // Turning before the shift tilts the whole ring. At 0.352 wide it just clears the 0.34 head.
    w.Put(MeshId::Drum, r.head * RotZ(-28.0f) * Translate({0.0f, 0.03f, 0.0f}) * Scale({0.352f, 0.012f, 0.352f}),
          black);
    // A round belly under the shirt, a belt and a buckle.
    w.Put(MeshId::Sphere, r.body * Translate({0.0f, -0.04f, 0.06f}) * Scale({0.4f, 0.38f, 0.33f}), Own(0xeee2c8));
    w.Put(MeshId::Drum, r.body * Translate({0.0f, -0.15f, 0.03f}) * Scale({0.42f, 0.035f, 0.36f}), Own(0x5a3a22));
    // Centred on the belt's front, 0.03 + 0.18 = 0.21, so half its thickness shows.
    if (in.detail)
        w.Put(MeshId::Box, r.body * Translate({0.0f, -0.15f, 0.21f}) * Scale({0.09f, 0.075f, 0.02f}), Own(0xffd23f));
}

// Runs only with detail on, so a plain enemy is the seven base parts. Horns start at the head's
// top and lean 28 degrees outward; the eyes are sized from headSize so they stay on the surface.
void DressEnemy(const Build& b, const Rig& r, PartWriter& w) {
    // Horns and glowing eyes.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        w.Put(MeshId::Cone,
              r.head * Translate({sx * 0.15f, b.headSize * 0.5f, 0.0f}) * RotZ(-sx * 28.0f) *
                  Scale({0.12f, 0.26f, 0.12f}),
              Own(0xf2e6c8));
        w.Put(MeshId::Sphere, r.head * Translate({sx * 0.1f, 0.04f, b.headSize * 0.42f}) * Scale(glm::vec3(0.1f)),
              Own(0xfff27a));
    }
}

}  // namespace

// The order is a priority: a dead figure stays down even if a win or roll flag is set, and a roll
// beats running. Without an animator the figure idles.
PoseState PoseStateOf(const Animator* a) {
    if (!a) return PoseState::Idle;
    if (a->GetBool("Dead")) return PoseState::Dead;
    if (a->GetBool("PlayerWin")) return PoseState::Win;
    if (a->GetBool("Roll")) return PoseState::Roll;
    if (a->GetFloat("Move") > 0.5f || a->GetFloat("Running") > 0.5f) return PoseState::Run;
    return PoseState::Idle;
}

// Mixes index and generation into an angle from 0 to just under a full turn. The same id gives the
// same phase on every call, so a cycle does not jump between frames. A remainder of 2500 gives a
// quarter turn, 1.57.
float PhaseOf(ObjectId id) {
    uint32_t h = id.index * 2654435761u ^ (id.generation * 40503u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000u) / 10000.0f * glm::two_pi<float>();
}

// Also relies on enum order: flyers run from Bee up to Count.
bool IsFlyer(FigureKind kind) { return kind >= FigureKind::Bee && kind < FigureKind::Count; }

float FigureHeight(FigureKind kind) { return IsFlyer(kind) ? 2.0f * FlyerRadius(kind) : BuildOf(kind).top; }

// A flyer's sphere is centred on its origin, while a walker stands on its origin, so its sphere is
// centred half way up. The pose is not an input, so the radius has to cover falls, swings and
// spread wings alike.
MeshSphere FigureBounds(FigureKind kind) {
    if (IsFlyer(kind)) return {glm::vec3(0.0f), FlyerRadius(kind)};
    const Build& b = BuildOf(kind);
    return {{0.0f, 0.5f * b.top, 0.0f}, b.reach * b.top};
}

// Returns the number of parts written, which varies with kind and detail. PutBase has to run first
// so that the common parts keep their places at the front; the gun comes last.
int PoseFigure(FigureKind kind, const PoseInput& in, FigureParts& out) {
    if (IsFlyer(kind)) return PoseFlyer(kind, in, out);
    const Build& b = BuildOf(kind);
    const bool squad = IsSquad(kind);
    const Rig rig = MakeRig(b, PoseJoints(in, b, squad));
    PartWriter w(out);
    PutBase(b, rig, LookOf(kind), w);
    switch (kind) {
        case FigureKind::Soldier:
            DressSoldier(b, rig, in, w);
            break;
        case FigureKind::Ninja:
            DressNinja(b, rig, in, w);
            break;
        case FigureKind::Robot:
            DressRobot(b, rig, in, w);
            break;
        case FigureKind::Knight:
            DressKnight(b, rig, w);
            break;
        case FigureKind::Wizard:
            DressWizard(rig, in, w);
            break;
        case FigureKind::Pirate:
            DressPirate(rig, in, w);
            break;
        case FigureKind::Enemy:
            if (in.detail) DressEnemy(b, rig, w);
            break;
        default:
            // The guard keeps kinds without a case here, such as Character, out of the boss code.
            if (IsBoss(kind)) DressBoss(kind, b, rig, in, w);
            break;
    }
    if (squad && in.detail) PutGun(b, rig, w);
    return w.count();
}

}  // namespace platform::sdl

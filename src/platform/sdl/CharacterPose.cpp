#include "platform/sdl/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Animator.h"

namespace platform::sdl {
namespace {

// Body measurements of one figure kind, in metres from the feet.
struct Build {
    float hipY, legLength, legWidth, legDepth, legSpread;
    float bodyY, bodyWidth, bodyHeight, bodyDepth;
    float headY, headSize;
    float shoulderY, shoulderX, armLength, armWidth;
    float shadowSize;
    float runHz;
};

constexpr Build kCharacter = {0.50f, 0.50f, 0.13f, 0.14f, 0.09f, 0.74f, 0.36f, 0.52f, 0.26f, 1.15f, 0.34f,
                              0.93f, 0.24f, 0.40f, 0.10f, 0.62f, 2.2f};
constexpr Build kEnemy = {0.60f, 0.60f, 0.22f, 0.24f, 0.17f, 0.96f, 0.70f, 0.72f, 0.46f, 1.48f, 0.46f,
                          1.22f, 0.45f, 0.56f, 0.18f, 0.95f, 1.7f};

glm::mat4 Translate(glm::vec3 t) { return glm::translate(glm::mat4(1.0f), t); }
glm::mat4 RotX(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), {1, 0, 0}); }
glm::mat4 RotZ(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), {0, 0, 1}); }
glm::mat4 Scale(glm::vec3 s) { return glm::scale(glm::mat4(1.0f), s); }

PartColour Shaded(float shade, float whiten = 0.0f) {
    PartColour c;
    c.shade = shade;
    c.whiten = whiten;
    return c;
}
PartColour Own(uint32_t rgb, float alpha = 1.0f) {
    PartColour c;
    c.fixed = true;
    c.fixedColour = Color::FromHex(rgb, alpha);
    c.glows = false;
    return c;
}

float EaseOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Joint angles and the root motion of one moment of a pose, in degrees and metres.
struct Joints {
    glm::mat4 root{1.0f};  // whole figure, about the feet
    float legLeft = 0, legRight = 0;  // swing about x at the hip; positive swings the foot back
    float armLeft = 0, armRight = 0;  // swing about x at the shoulder; -90 points forward, 180 up
    float armSpread = 0;              // outward about z, degrees
    float bodyLean = 0;               // about x at the hip
    float breathe = 1;                // body height factor
};

Joints PoseJoints(FigureKind kind, const PoseInput& in, const Build& b) {
    Joints j;
    const float cycle = in.time * b.runHz * glm::two_pi<float>() + in.phase;
    const bool squad = kind == FigureKind::Character;
    switch (in.state) {
        case PoseState::Run: {
            const float s = std::sin(cycle);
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
            const float u = std::fmod(in.stateTime + in.phase * 0.05f, period) / period;
            j.root = Translate({0.0f, 0.45f * std::sin(u * glm::pi<float>()), 0.0f});
            const float wave = 12.0f * std::sin(in.stateTime * 9.0f + in.phase);
            j.armLeft = 170.0f + wave;
            j.armRight = 170.0f - wave;
            j.armSpread = 18.0f;
            j.legLeft = j.legRight = -12.0f * std::sin(u * glm::pi<float>());
            break;
        }
        case PoseState::Roll: {
            const float period = 0.55f;
            const float angle = 360.0f * in.stateTime / period;
            // Spin about the middle of the tucked body, which reaches about as far as it is high: the
            // head and the knees just clear the ground on the way round.
            const float centre = b.bodyY;
            j.root = Translate({0.0f, centre * 0.98f, 0.0f}) * RotX(angle) * Translate({0.0f, -centre, 0.0f});
            j.legLeft = j.legRight = -75.0f;  // knees to the chest
            j.armLeft = j.armRight = -60.0f;
            j.bodyLean = 25.0f;
            break;
        }
        case PoseState::Dead: {
            const float k = EaseOut(in.stateTime / 0.45f);
            // Backwards about the heels, resting on the back once down.
            j.root = Translate({0.0f, 0.5f * b.bodyDepth * k, -0.1f * k}) * RotX(-90.0f * k);
            j.armLeft = j.armRight = 210.0f * k;  // thrown back over the head
            j.armSpread = 30.0f * k;
            j.legLeft = 10.0f * k;
            j.legRight = -5.0f * k;
            break;
        }
        case PoseState::Idle: {
            const float s = std::sin(in.time * 2.4f + in.phase);
            j.breathe = 1.0f + 0.03f * s;
            j.armLeft = squad ? -10.0f + 3.0f * s : 4.0f * s;
            j.armRight = squad ? -10.0f + 3.0f * s : -4.0f * s;
            break;
        }
    }
    return j;
}

}  // namespace

PoseState PoseStateOf(const Animator* a) {
    if (!a) return PoseState::Idle;
    if (a->GetBool("Dead")) return PoseState::Dead;
    if (a->GetBool("PlayerWin")) return PoseState::Win;
    if (a->GetBool("Roll")) return PoseState::Roll;
    if (a->GetFloat("Move") > 0.5f || a->GetFloat("Running") > 0.5f) return PoseState::Run;
    return PoseState::Idle;
}

float PhaseOf(ObjectId id) {
    uint32_t h = id.index * 2654435761u ^ (id.generation * 40503u);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000u) / 10000.0f * glm::two_pi<float>();
}

float FigureHeight(FigureKind kind) {
    const Build& b = kind == FigureKind::Character ? kCharacter : kEnemy;
    return b.headY + b.headSize * 0.5f + (kind == FigureKind::Enemy ? 0.12f : 0.0f);  // the horns
}

int PoseFigure(FigureKind kind, const PoseInput& in, FigureParts& out) {
    const Build& b = kind == FigureKind::Character ? kCharacter : kEnemy;
    const Joints j = PoseJoints(kind, in, b);
    int n = 0;
    auto put = [&](MeshId mesh, const glm::mat4& local, const PartColour& colour) {
        out[n++] = MeshPart{mesh, local, colour};
    };

    // The shadow stays on the ground under the figure whatever the pose does.
    put(MeshId::Disc, Translate({0.0f, 0.02f, 0.0f}) * Scale({b.shadowSize, 1.0f, b.shadowSize}), Own(0x000000, 0.28f));

    const glm::mat4 hip = j.root * Translate({0.0f, b.hipY, 0.0f}) * RotX(j.bodyLean);
    // Body: the capsule is 1 across and 2 high, so its y scale is half the body height.
    put(MeshId::Capsule,
        hip * Translate({0.0f, b.bodyY - b.hipY, 0.0f}) *
            Scale({b.bodyWidth, b.bodyHeight * 0.5f * j.breathe, b.bodyDepth}),
        Shaded(1.0f));
    const float headLift = (b.bodyHeight * 0.5f) * (j.breathe - 1.0f);
    const glm::mat4 head = hip * Translate({0.0f, b.headY - b.hipY + headLift, 0.0f});
    if (kind == FigureKind::Character) {
        put(MeshId::Sphere, head * Scale(glm::vec3(b.headSize)), Own(0xffd7b0));
    } else {
        put(MeshId::Sphere, head * Scale(glm::vec3(b.headSize)), Shaded(1.1f, 0.05f));
    }

    const float shoulderY = b.shoulderY - b.hipY + headLift;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const float swing = side == 0 ? j.armLeft : j.armRight;
        const glm::mat4 shoulder = hip * Translate({sx * b.shoulderX, shoulderY, 0.0f}) * RotZ(sx * j.armSpread) *
                                   RotX(swing);
        put(MeshId::Box, shoulder * Translate({0.0f, -b.armLength * 0.5f, 0.0f}) *
                             Scale({b.armWidth, b.armLength, b.armWidth}),
            Shaded(kind == FigureKind::Character ? 0.9f : 0.85f));
    }
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const float swing = side == 0 ? j.legLeft : j.legRight;
        // Legs hang from the hip joint but do not lean with the body.
        const glm::mat4 leg = j.root * Translate({sx * b.legSpread, b.hipY, 0.0f}) * RotX(swing);
        put(MeshId::Box, leg * Translate({0.0f, -b.legLength * 0.5f, 0.0f}) *
                             Scale({b.legWidth, b.legLength, b.legDepth}),
            Shaded(0.55f));
    }

    if (!in.detail) return n;
    if (kind == FigureKind::Character) {
        // The gun sits in the hands: at the end of the arms when they point forward, at the hip otherwise.
        const float armAngle = glm::radians((j.armLeft + j.armRight) * 0.5f);
        const glm::vec3 hand(0.0f, shoulderY - b.armLength * std::cos(armAngle), -b.armLength * std::sin(armAngle));
        put(MeshId::Box, hip * Translate(hand + glm::vec3(0.0f, 0.04f, 0.08f)) * RotX(glm::degrees(armAngle) + 90.0f) *
                             Scale({0.09f, 0.11f, 0.36f}),
            Own(0x2d3440));
    } else {
        // Horns and glowing eyes.
        for (int side = 0; side < 2; ++side) {
            const float sx = side == 0 ? -1.0f : 1.0f;
            put(MeshId::Cone, head * Translate({sx * 0.15f, b.headSize * 0.5f, 0.0f}) * RotZ(-sx * 28.0f) *
                                  Scale({0.12f, 0.26f, 0.12f}),
                Own(0xf2e6c8));
            PartColour eye = Own(0xfff27a);
            eye.glows = false;
            put(MeshId::Sphere, head * Translate({sx * 0.1f, 0.04f, b.headSize * 0.42f}) * Scale(glm::vec3(0.1f)), eye);
        }
    }
    return n;
}

}  // namespace platform::sdl

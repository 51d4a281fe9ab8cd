#pragma once
// Procedural figures for the "character" (a squad member) and "enemy" meshes: a body, a head, two arms
// and two legs (plus a gun, horns and a ground shadow) as primitive parts, posed from the Animator
// parameters the game sets. No GL here: the renderer turns the parts into instances.
//
// Pose states, most important first: "Dead" (bool) falls backwards, "PlayerWin" (bool) jumps with the
// arms up, "Roll" (bool) spins forward about the x axis, "Move" or "Running" (float) above 0.5 runs, and
// anything else breathes on the spot. Each figure has its own phase so a crowd does not move in step.
#include <array>
#include <cstdint>

#include "platform/scene/Object.h"
#include "platform/sdl/MeshLibrary.h"

namespace platform {
class Animator;
}

namespace platform::sdl {

enum class FigureKind : uint8_t { Character, Enemy };
enum class PoseState : uint8_t { Idle, Run, Win, Roll, Dead };

// The state an Animator asks for; Idle for none.
PoseState PoseStateOf(const Animator* animator);
// A phase in [0, 2 pi) that is stable for an object and differs between neighbours.
float PhaseOf(ObjectId id);

struct PoseInput {
    PoseState state = PoseState::Idle;
    float stateTime = 0.0f;  // seconds since the figure entered the state
    float time = 0.0f;       // seconds, for the running cycle and breathing
    float phase = 0.0f;      // PhaseOf the object
    bool detail = true;      // false (far away): leave out the parts too small to see (eyes, gun)
};

constexpr int kMaxFigureParts = 14;
using FigureParts = std::array<MeshPart, kMaxFigureParts>;

// Indices of the main parts in the output, for callers that need a particular limb.
enum FigurePart : int { kPartShadow, kPartBody, kPartHead, kPartArmLeft, kPartArmRight, kPartLegLeft, kPartLegRight };

// Writes the posed parts, local to the object (origin at the feet, facing +Z), and returns how many.
int PoseFigure(FigureKind kind, const PoseInput& input, FigureParts& out);

// Figure height standing, for culling and for tests.
float FigureHeight(FigureKind kind);

}  // namespace platform::sdl

#pragma once
// Procedural figures posed each frame from primitive parts, so a crowd costs no draw calls of its own:
// the squad's characters ("character" and its shop variants), the ground "enemy", the bosses and the
// flying enemies (FigureKind in MeshLibrary.h). No GL here: the renderer turns the parts into instances.
//
// Walking figures have a body, a head, two arms and two legs (parts kPartShadow to kPartLegRight, in
// that order) plus what makes each one recognisable: headgear, gear, horns, wings. They are posed from
// the Animator parameters the game sets, most important first: "Dead" (bool) falls backwards,
// "PlayerWin" (bool) jumps with the arms up, "Roll" (bool) spins forward about the x axis, "Move" or
// "Running" (float) above 0.5 runs, and anything else breathes on the spot. Bosses only breathe, stomp
// and topple. Flying enemies ignore the Animator: they flap, spin their rotors and bob by time. Each
// figure has its own phase so a crowd does not move in step.
#include <array>
#include <cstdint>

#include "platform/scene/Object.h"
#include "platform/sdl/MeshLibrary.h"

namespace platform {
class Animator;
}

namespace platform::sdl {

enum class PoseState : uint8_t { Idle, Run, Win, Roll, Dead };

// The state an Animator asks for; Idle for none.
PoseState PoseStateOf(const Animator* animator);
// A phase in [0, 2 pi) that is stable for an object and differs between neighbours.
float PhaseOf(ObjectId id);

struct PoseInput {
    PoseState state = PoseState::Idle;
    float stateTime = 0.0f;  // seconds since the figure entered the state
    float time = 0.0f;       // seconds, for the running cycle, breathing, flapping
    float phase = 0.0f;      // PhaseOf the object
    bool detail = true;      // false (far away): leave out the parts too small to see (eyes, gun)
};

constexpr int kMaxFigureParts = 24;
using FigureParts = std::array<MeshPart, kMaxFigureParts>;

// Indices of the main parts of a walking figure in the output, for callers that need a particular limb.
enum FigurePart : int { kPartShadow, kPartBody, kPartHead, kPartArmLeft, kPartArmRight, kPartLegLeft, kPartLegRight };

// Writes the posed parts, local to the object, and returns how many.
int PoseFigure(FigureKind kind, const PoseInput& input, FigureParts& out);

// A walking figure's height standing, headgear included; for a flying one the diameter of its bounds.
float FigureHeight(FigureKind kind);
// A sphere in the object's space that holds every pose of the figure (for culling).
MeshSphere FigureBounds(FigureKind kind);
// Flying figures hover about their origin and cast no ground shadow.
bool IsFlyer(FigureKind kind);

}  // namespace platform::sdl

#pragma once
// Small helpers shared by the posing code of the figures (CharacterPose.cpp, BossPose.cpp,
// FlyerPose.cpp): matrix shorthands, part colours and the writer that fills a FigureParts array.
#include <cassert>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/CharacterPose.h"

namespace platform::sdl::figure {

inline glm::mat4 Translate(glm::vec3 t) { return glm::translate(glm::mat4(1.0f), t); }
inline glm::mat4 RotX(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), {1, 0, 0}); }
inline glm::mat4 RotY(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), {0, 1, 0}); }
inline glm::mat4 RotZ(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), {0, 0, 1}); }
inline glm::mat4 Scale(glm::vec3 s) { return glm::scale(glm::mat4(1.0f), s); }
inline glm::mat4 Scale(float s) { return Scale(glm::vec3(s)); }

// A shade of the first material, optionally whitened.
inline PartColour Shaded(float shade, float whiten = 0.0f) {
    PartColour c;
    c.shade = shade;
    c.whiten = whiten;
    return c;
}
// A colour of its own, unlit by the material's emission.
inline PartColour Own(uint32_t rgb, float alpha = 1.0f) {
    PartColour c;
    c.fixed = true;
    c.fixedColour = Color::FromHex(rgb, alpha);
    c.glows = false;
    return c;
}
// A colour of its own that glows by itself (eyes, lava, flames), whatever the material's emission.
inline PartColour Glow(uint32_t rgb, float strength = 0.55f) {
    PartColour c = Own(rgb);
    c.emission = {c.fixedColour.r * strength, c.fixedColour.g * strength, c.fixedColour.b * strength, 1.0f};
    return c;
}

inline float EaseOut(float t) {
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Fills a FigureParts array; more parts than it holds is a bug in the figure's definition.
class PartWriter {
public:
    explicit PartWriter(FigureParts& out) : out_(out) {}
    void Put(MeshId mesh, const glm::mat4& local, const PartColour& colour) {
        assert(n_ < kMaxFigureParts && "a figure has more parts than FigureParts holds");
        if (n_ < kMaxFigureParts) out_[n_++] = MeshPart{mesh, local, colour};
    }
    int count() const { return n_; }

private:
    FigureParts& out_;
    int n_ = 0;
};

// Body measurements of a walking figure, in metres from the feet. Box and sphere parts are 1 unit across
// before scaling, capsules and drums 2 units high.
struct Build {
    float hipY, legLength, legWidth, legDepth, legSpread;
    float bodyY, bodyWidth, bodyHeight, bodyDepth;
    float headY, headSize;
    float shoulderY, shoulderX, armLength, armWidth;
    float shadowSize;
    float runHz;
    float top;  // the highest point standing, headgear included
    MeshId bodyMesh = MeshId::Capsule;
    MeshId headMesh = MeshId::Sphere;
    MeshId armMesh = MeshId::Box;
    MeshId legMesh = MeshId::Box;
    glm::vec3 headScale{0.0f};  // zero: headSize every way
    bool heavy = false;         // a boss's stomp instead of a run, and no jumps or rolls
    float fallTime = 0.45f;     // seconds to topple when dead
    float reach = 1.25f;        // bounding radius over `top`: a fall reaches that far back, wings and clubs out
};

// Joint angles and the root motion of one moment of a pose, in degrees and metres.
struct Joints {
    glm::mat4 root{1.0f};             // whole figure, about the feet
    float legLeft = 0, legRight = 0;  // swing about x at the hip; positive swings the foot back
    float armLeft = 0, armRight = 0;  // swing about x at the shoulder; -90 points forward, 180 up
    float armSpread = 0;              // outward about z, degrees
    float bodyLean = 0;               // about x at the hip
    float breathe = 1;                // body height factor
    float dead = 0;                   // 0 standing .. 1 lying
};

// The frames of a posed walking figure, local to the object. Arms hang along their -Y, legs too.
struct Rig {
    Joints joints;
    glm::mat4 hip{1.0f};     // the hip joint, leaning with the body
    glm::mat4 body{1.0f};    // the body's centre, leaning and breathing
    glm::mat4 head{1.0f};    // the head's centre
    glm::mat4 shoulder[2];   // left, right: at the shoulder, not swung
    glm::mat4 arm[2];        // at the shoulder, swung
    glm::mat4 hand[2];       // the end of the arm
    glm::mat4 foot[2];       // the end of the leg
    float shoulderY = 0.0f;  // in hip space
};

// Bosses' own parts, after the seven of every walking figure (BossPose.cpp).
void DressBoss(FigureKind kind, const Build& b, const Rig& rig, const PoseInput& in, PartWriter& w);
const Build& BossBuild(FigureKind kind);

// The flying enemies (FlyerPose.cpp).
int PoseFlyer(FigureKind kind, const PoseInput& in, FigureParts& out);
float FlyerRadius(FigureKind kind);

}  // namespace platform::sdl::figure

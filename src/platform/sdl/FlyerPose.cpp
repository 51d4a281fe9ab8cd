// The flying enemies: about 1 to 1.4 across, centred on their origin, facing -Z (toward the squad that
// comes from -Z), and animated by time alone: wings flap, rotors spin, every one bobs. They have no
// ground shadow and no death pose (the game hides them when they die). The first material colours the
// body; wings, eyes, flames and rotors have their own colours.
#include "platform/sdl/FigureKit.h"

namespace platform::sdl::figure {
namespace {

constexpr uint32_t kInk = 0x1e1e24;

// A flat triangular membrane from `at`, pointing outward along +X (side +1) or -X (side -1): a cone
// flattened to `thickness` with its base `chord` deep along Z and its tip `length` away.
glm::mat4 Membrane(const glm::mat4& at, float side, float length, float chord, float thickness) {
    // Matrices apply right to left: the cone is squashed and sized, tipped so its +Y point faces
    // outward, then moved out by half its length so the base sits at `at`. With length 0.33 the
    // centre lands at 0.165 and the tip at 0.33.
    return at * Translate({side * 0.5f * length, 0.0f, 0.0f}) * RotZ(-side * 90.0f) * Scale({thickness, length, chord});
}

// A two-piece wing hinged at `shoulder`: the inner piece, then the outer one bent further by `bend`.
void Wing(const glm::mat4& shoulder, float side, float lift, float bend, float inner, float outer, float chord,
          const PartColour& innerColour, const PartColour& outerColour, PartWriter& w) {
    // Multiplying by `side` mirrors the turn, so a positive lift raises the tip of either wing.
    const glm::mat4 root = shoulder * RotZ(side * lift);
    w.Put(MeshId::Cone, Membrane(root, side, inner, chord, 0.03f), innerColour);
    // The elbow sits at 80% of the inner piece, before it tapers to a point, so the two membranes
    // overlap while they bend. It is built on `root`, so the outer piece inherits the lift and
    // `bend` only adds to it.
    const glm::mat4 elbow = root * Translate({side * inner * 0.8f, 0.0f, 0.0f}) * RotZ(side * bend);
    w.Put(MeshId::Cone, Membrane(elbow, side, outer, chord * 0.75f, 0.025f), outerColour);
}

void Bee(const PoseInput& in, PartWriter& w) {
    const float t = in.time + in.phase;
    // Every part hangs off `base`, so the whole bee bobs and pitches as one. The 1.0 offset makes
    // the pitch run ahead of the bob instead of peaking with it.
    const glm::mat4 base = Translate({0.0f, 0.07f * std::sin(t * 2.2f), 0.0f}) * RotX(6.0f * std::sin(t * 2.2f + 1.0f));
    const PartColour ink = Own(kInk);
    w.Put(MeshId::Sphere, base * Translate({0.0f, 0.0f, 0.08f}) * Scale({0.55f, 0.52f, 0.78f}), Shaded(1.0f));
    // The drum's axis is turned onto Z to ring the body. At 0.575 by 0.55 the bands are slightly
    // larger than the 0.55 by 0.52 body, so they stand proud of it instead of being buried.
    for (float z : {0.02f, 0.25f})
        w.Put(MeshId::Drum, base * Translate({0.0f, 0.0f, z}) * RotX(90.0f) * Scale({0.575f, 0.05f, 0.55f}), ink);
    w.Put(MeshId::Cone, base * Translate({0.0f, 0.0f, 0.52f}) * RotX(90.0f) * Scale({0.12f, 0.22f, 0.12f}), ink);
    w.Put(MeshId::Sphere, base * Translate({0.0f, 0.05f, -0.4f}) * Scale(0.4f), ink);
    for (float sx : {-1.0f, 1.0f}) {
        if (in.detail)
            w.Put(MeshId::SphereLow, base * Translate({sx * 0.1f, 0.09f, -0.56f}) * Scale({0.13f, 0.15f, 0.08f}),
                  Own(0xffffff));
        // The shift by 0.12, half the 0.24 length, comes before the rotations take effect, so each
        // antenna tilts outward and forward about its base and stays attached to the head.
        w.Put(MeshId::Box,
              base * Translate({sx * 0.08f, 0.2f, -0.5f}) * RotZ(-sx * 22.0f) * RotX(-35.0f) *
                  Translate({0.0f, 0.12f, 0.0f}) * Scale({0.03f, 0.24f, 0.03f}),
              ink);
    }
    // Fast see-through wings.
    const float flap = 28.0f * std::sin(in.time * 9.0f * glm::two_pi<float>() + in.phase);
    // The wings swing between 12 and 68 degrees above horizontal, nine times a second. The 0.3
    // shift puts the inner edge of the 0.6 long wing on the hinge.
    for (float sx : {-1.0f, 1.0f})
        w.Put(MeshId::SphereLow,
              base * Translate({sx * 0.1f, 0.25f, 0.0f}) * RotZ(sx * (40.0f + flap)) * RotX(-12.0f) *
                  Translate({sx * 0.3f, 0.0f, 0.0f}) * Scale({0.6f, 0.03f, 0.34f}),
              Own(0xeaf6ff, 0.7f));
}

void Drone(const PoseInput& in, PartWriter& w) {
    const float t = in.time + in.phase;
    // The constant -8 degrees about X keeps the nose, at -Z, dipped; only the roll sways.
    const glm::mat4 base =
        Translate({0.0f, 0.06f * std::sin(t * 1.8f), 0.0f}) * RotX(-8.0f) * RotZ(4.0f * std::sin(t * 1.3f));
    const PartColour frame = Own(0x3a3f48);
    w.Put(MeshId::Box, base * Scale({0.5f, 0.16f, 0.5f}), Shaded(1.0f));
    w.Put(MeshId::Dome, base * Translate({0.0f, 0.08f, 0.0f}) * Scale({0.38f, 0.22f, 0.38f}), Shaded(1.1f, 0.25f));
    // Each bar spans two opposite motors: half of 1.2 is 0.6, which at 45 degrees gives 0.424
    // along X and Z, the motor offsets used below. Change the two together.
    for (float yaw : {45.0f, -45.0f}) w.Put(MeshId::Box, base * RotY(yaw) * Scale({1.2f, 0.05f, 0.08f}), frame);
    // Four motors with blades that spin too fast to see sharply.
    const float spin = in.time * 1400.0f + glm::degrees(in.phase);
    int k = 0;
    for (float x : {-0.424f, 0.424f})
        for (float z : {-0.424f, 0.424f}) {
            w.Put(MeshId::Drum, base * Translate({x, 0.05f, z}) * Scale({0.13f, 0.05f, 0.13f}), frame);
            // `k++` starts each rotor 45 degrees after the previous one, so the four blades never
            // line up.
            w.Put(MeshId::Box,
                  base * Translate({x, 0.11f, z}) * RotY(spin + 45.0f * k++) * Scale({0.52f, 0.012f, 0.07f}),
                  Own(0xd8dce2, 0.6f));
        }
    // A camera eye at the front.
    w.Put(MeshId::Sphere, base * Translate({0.0f, -0.07f, -0.26f}) * Scale(0.19f), Own(0x22252b));
    if (in.detail) w.Put(MeshId::SphereLow, base * Translate({0.0f, -0.07f, -0.34f}) * Scale(0.08f), Glow(0xff3030, 0.9f));
}

void Ghost(const PoseInput& in, PartWriter& w) {
    const float t = in.time + in.phase;
    const glm::mat4 base = Translate({0.0f, 0.1f * std::sin(t * 1.6f), 0.0f}) * RotZ(8.0f * std::sin(t * 1.1f));
    const PartColour sheet = Shaded(1.0f), ink = Own(kInk);
    w.Put(MeshId::Dome, base * Translate({0.0f, 0.05f, 0.0f}) * Scale({0.9f, 0.9f, 0.85f}), sheet);
    // A drum is 2 units high before scaling, so this one runs from -0.35 to 0.05 and meets the
    // base of the dome exactly.
    w.Put(MeshId::Drum, base * Translate({0.0f, -0.15f, 0.0f}) * Scale({0.9f, 0.2f, 0.85f}), sheet);
    // A hem that ripples: a ring of bulges rising and falling one after another.
    for (int k = 0; k < 6; ++k) {
        const float a = glm::two_pi<float>() * k / 6.0f + 0.26f;
        // A step of 1.05 is close to a sixth of a full circle, so one wave fits around the ring
        // and the last bulge flows into the first without a jump. Even at its lowest, -0.41, a
        // bulge reaches up to -0.28 and still overlaps the drum.
        const float y = -0.36f + 0.05f * std::sin(in.time * 5.0f + k * 1.05f + in.phase);
        w.Put(MeshId::SphereLow,
              base * Translate({0.33f * std::cos(a), y, 0.31f * std::sin(a)}) * Scale({0.3f, 0.26f, 0.3f}), sheet);
    }
    for (float sx : {-1.0f, 1.0f})
        w.Put(MeshId::SphereLow, base * Translate({sx * 0.14f, 0.14f, -0.4f}) * Scale({0.12f, 0.18f, 0.08f}), ink);
    if (in.detail) w.Put(MeshId::SphereLow, base * Translate({0.0f, -0.06f, -0.41f}) * Scale({0.13f, 0.11f, 0.06f}), ink);
    const float wave = 15.0f * std::sin(in.time * 3.0f + in.phase);
    // The arms point outward and wave between 45 and 75 degrees from upright, pivoting near their
    // inner ends.
    for (float sx : {-1.0f, 1.0f})
        w.Put(MeshId::Capsule,
              base * Translate({sx * 0.4f, -0.05f, -0.05f}) * RotZ(-sx * (60.0f + wave)) *
                  Translate({0.0f, 0.12f, 0.0f}) * Scale({0.15f, 0.14f, 0.15f}),
              Shaded(0.95f));
}

void Bat(const PoseInput& in, PartWriter& w) {
    const float t = in.time + in.phase;
    const glm::mat4 base = Translate({0.0f, 0.08f * std::sin(t * 3.0f), 0.0f});
    w.Put(MeshId::Sphere, base * Scale({0.42f, 0.48f, 0.42f}), Shaded(1.0f));
    w.Put(MeshId::Sphere, base * Translate({0.0f, 0.22f, -0.2f}) * Scale(0.34f), Shaded(1.08f));
    for (float sx : {-1.0f, 1.0f}) {
        w.Put(MeshId::Cone,
              base * Translate({sx * 0.1f, 0.43f, -0.2f}) * RotZ(-sx * 15.0f) * Scale({0.13f, 0.24f, 0.08f}),
              Shaded(0.9f));
        // The eyes are kept at a distance; only the fangs depend on `detail`.
        w.Put(MeshId::SphereLow, base * Translate({sx * 0.075f, 0.25f, -0.35f}) * Scale(0.085f), Glow(0xffdd33, 0.9f));
        if (in.detail)
            w.Put(MeshId::Cone,
                  base * Translate({sx * 0.045f, 0.13f, -0.34f}) * RotX(180.0f) * Scale({0.035f, 0.08f, 0.035f}),
                  Own(0xffffff));
    }
    const float flap = 40.0f * std::sin(in.time * 4.0f * glm::two_pi<float>() + in.phase);
    // The outer wing follows the same beat 0.8 radians late, so the tips trail the stroke. Both
    // lines must keep the same frequency or the wing pieces drift apart in rhythm.
    const float lag = 25.0f * std::sin(in.time * 4.0f * glm::two_pi<float>() + in.phase - 0.8f);
    for (float sx : {-1.0f, 1.0f})
        Wing(base * Translate({sx * 0.15f, 0.1f, 0.02f}), sx, 10.0f + flap, lag, 0.33f, 0.3f, 0.5f, Shaded(0.72f),
             Shaded(0.62f), w);
}

void Phoenix(const PoseInput& in, PartWriter& w) {
    const float t = in.time + in.phase;
    const glm::mat4 base = Translate({0.0f, 0.08f * std::sin(t * 2.4f), 0.0f}) * RotX(5.0f * std::sin(t * 2.4f + 0.8f));
    const PartColour gold = Glow(0xffc23a, 0.5f), flame = Glow(0xff7a1a, 0.7f), ember = Glow(0xff3a1a, 0.6f);
    w.Put(MeshId::Sphere, base * Scale({0.42f, 0.4f, 0.62f}), Shaded(1.0f));
    // Narrower than the body but set lower, so it shows only as a glowing belly: it reaches down
    // to -0.22 where the body ends at -0.2.
    w.Put(MeshId::Sphere, base * Translate({0.0f, -0.07f, -0.05f}) * Scale({0.34f, 0.3f, 0.5f}), gold);
    w.Put(MeshId::Sphere, base * Translate({0.0f, 0.2f, -0.34f}) * Scale(0.3f), Shaded(1.05f));
    w.Put(MeshId::Cone, base * Translate({0.0f, 0.17f, -0.53f}) * RotX(-90.0f) * Scale({0.1f, 0.17f, 0.1f}),
          Own(0xffd23f));
    if (in.detail)
        for (float sx : {-1.0f, 1.0f})
            w.Put(MeshId::SphereLow, base * Translate({sx * 0.09f, 0.25f, -0.45f}) * Scale(0.06f), Own(kInk));
    // A crest and a tail of flickering flames.
    for (int k = 0; k < 3; ++k) {
        // Ranges from 0.8 to 1.2. Each flame is shifted by half its current length, so it grows
        // from a fixed base: at 1.2 a crest flame is 0.24 long and shifted 0.12. Crest and tail
        // flames with the same `k` flicker together.
        const float flicker = 1.0f + 0.2f * std::sin(in.time * 12.0f + in.phase + k * 2.0f);
        w.Put(MeshId::Cone,
              base * Translate({0.0f, 0.33f, -0.32f + 0.08f * k}) * RotX(25.0f + 15.0f * k) *
                  Translate({0.0f, 0.1f * flicker, 0.0f}) * Scale({0.09f, 0.2f * flicker, 0.05f}),
              k == 1 ? gold : flame);
        // Gives -0.12, 0 and 0.12, which also sets the yaw: -14.4, 0 and 14.4 degrees, so the tail
        // fans out towards the back.
        const float x = (k - 1) * 0.12f;
        w.Put(MeshId::Cone,
              base * Translate({x, -0.02f, 0.42f}) * RotY(x * 120.0f) * RotX(100.0f) *
                  Translate({0.0f, 0.18f * flicker, 0.0f}) * Scale({0.16f, 0.36f * flicker, 0.05f}),
              k == 1   ? gold
              : k == 0 ? flame
                       : ember);
    }
    // Lift runs from -20 to 50 degrees once the 15 below is added, with the outer piece trailing
    // by 0.7 radians.
    const float flap = 35.0f * std::sin(in.time * 2.5f * glm::two_pi<float>() + in.phase);
    const float lag = 20.0f * std::sin(in.time * 2.5f * glm::two_pi<float>() + in.phase - 0.7f);
    for (float sx : {-1.0f, 1.0f})
        Wing(base * Translate({sx * 0.15f, 0.12f, 0.0f}), sx, 15.0f + flap, lag, 0.29f, 0.27f, 0.55f, Shaded(1.0f),
             flame, w);
}

}  // namespace

// Picks the figure's function, which appends its parts through one PartWriter. A kind not listed
// writes nothing and returns 0. Entries of `out` past the returned count keep their old contents,
// so callers must stop at the count. The fullest figure, the phoenix with detail, uses 16 of the
// 24 slots.
int PoseFlyer(FigureKind kind, const PoseInput& in, FigureParts& out) {
    PartWriter w(out);
    switch (kind) {
        case FigureKind::Bee:
            Bee(in, w);
            break;
        case FigureKind::Drone:
            Drone(in, w);
            break;
        case FigureKind::Ghost:
            Ghost(in, w);
            break;
        case FigureKind::Bat:
            Bat(in, w);
            break;
        case FigureKind::Phoenix:
            Phoenix(in, w);
            break;
        default:
            break;
    }
    return w.count();
}

// These radii are tied to the measurements above and must grow with them. A bee's wing tip gets
// about 0.94 from the origin at the top of its bob, and a phoenix's tail about 0.85 back at full
// flicker. The default serves the ghost and the bat, and also any kind that is not a flyer.
float FlyerRadius(FigureKind kind) {
    switch (kind) {
        case FigureKind::Bee:
            return 0.95f;
        case FigureKind::Drone:
            return 0.92f;
        case FigureKind::Phoenix:
            return 1.0f;
        default:
            return 0.85f;
    }
}

}  // namespace platform::sdl::figure

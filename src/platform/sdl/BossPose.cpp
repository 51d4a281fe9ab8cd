// The bosses: big walking figures (3.2 to 3.8 high) on the common rig, each with its own silhouette. The
// first material colours the skin, fur or stone; the details have their own colours, and lava, eyes and
// flames glow by themselves so a material's emission does not flatten the body.
#include "platform/sdl/FigureKit.h"

namespace platform::sdl::figure {
namespace {

constexpr Build kOgre = {.hipY = 1.15f,
                         .legLength = 1.15f,
                         .legWidth = 0.52f,
                         .legDepth = 0.56f,
                         .legSpread = 0.4f,
                         .bodyY = 1.95f,
                         .bodyWidth = 1.75f,
                         .bodyHeight = 1.75f,
                         .bodyDepth = 1.3f,
                         .headY = 3.02f,
                         .headSize = 0.82f,
                         .shoulderY = 2.5f,
                         .shoulderX = 0.98f,
                         .armLength = 1.45f,
                         .armWidth = 0.46f,
                         .shadowSize = 2.5f,
                         .runHz = 1.0f,
                         .top = 3.45f,
                         .armMesh = MeshId::Capsule,
                         .legMesh = MeshId::Capsule,
                         .heavy = true,
                         .fallTime = 0.8f,
                         .reach = 1.2f};
// PutBase takes the head's size from headScale and ignores headSize once headScale.x is above
// zero. Golem also places the face by headScale.z, so this build must keep it set. The head ends
// at 2.95 + 0.35 = 3.3, just under top.
constexpr Build kGolem = {.hipY = 1.0f,
                          .legLength = 1.0f,
                          .legWidth = 0.62f,
                          .legDepth = 0.62f,
                          .legSpread = 0.44f,
                          .bodyY = 1.95f,
                          .bodyWidth = 1.9f,
                          .bodyHeight = 1.5f,
                          .bodyDepth = 1.2f,
                          .headY = 2.95f,
                          .headSize = 0.8f,
                          .shoulderY = 2.45f,
                          .shoulderX = 1.2f,
                          .armLength = 1.45f,
                          .armWidth = 0.6f,
                          .shadowSize = 2.7f,
                          .runHz = 0.9f,
                          .top = 3.35f,
                          .bodyMesh = MeshId::Box,
                          .headMesh = MeshId::Box,
                          .headScale = {0.85f, 0.7f, 0.75f},
                          .heavy = true,
                          .fallTime = 0.8f,
                          .reach = 1.4f};
// The arms are the longest of the five: 2.45 - 1.75 leaves the hands 0.7 above the ground, against
// 1.05 for the ogre.
constexpr Build kYeti = {.hipY = 1.0f,
                         .legLength = 1.0f,
                         .legWidth = 0.64f,
                         .legDepth = 0.64f,
                         .legSpread = 0.46f,
                         .bodyY = 1.95f,
                         .bodyWidth = 2.0f,
                         .bodyHeight = 2.0f,
                         .bodyDepth = 1.5f,
                         .headY = 3.1f,
                         .headSize = 0.95f,
                         .shoulderY = 2.45f,
                         .shoulderX = 1.08f,
                         .armLength = 1.75f,
                         .armWidth = 0.62f,
                         .shadowSize = 2.7f,
                         .runHz = 0.95f,
                         .top = 3.58f,
                         .armMesh = MeshId::Capsule,
                         .legMesh = MeshId::Capsule,
                         .heavy = true,
                         .fallTime = 0.8f,
                         .reach = 1.3f};
constexpr Build kDemon = {.hipY = 1.2f,
                          .legLength = 1.2f,
                          .legWidth = 0.42f,
                          .legDepth = 0.46f,
                          .legSpread = 0.36f,
                          .bodyY = 2.0f,
                          .bodyWidth = 1.35f,
                          .bodyHeight = 1.6f,
                          .bodyDepth = 1.0f,
                          .headY = 3.0f,
                          .headSize = 0.8f,
                          .shoulderY = 2.55f,
                          .shoulderX = 0.84f,
                          .armLength = 1.5f,
                          .armWidth = 0.36f,
                          .shadowSize = 2.3f,
                          .runHz = 1.05f,
                          .top = 3.8f,
                          .armMesh = MeshId::Capsule,
                          .legMesh = MeshId::Capsule,
                          .heavy = true,
                          .fallTime = 0.8f,
                          .reach = 1.4f};
// top allows for the flames, since the head itself ends at 2.9 + 0.36 = 3.26.
constexpr Build kLava = {.hipY = 1.05f,
                         .legLength = 1.05f,
                         .legWidth = 0.6f,
                         .legDepth = 0.6f,
                         .legSpread = 0.42f,
                         .bodyY = 1.95f,
                         .bodyWidth = 1.7f,
                         .bodyHeight = 1.5f,
                         .bodyDepth = 1.2f,
                         .headY = 2.9f,
                         .headSize = 0.75f,
                         .shoulderY = 2.45f,
                         .shoulderX = 1.1f,
                         .armLength = 1.45f,
                         .armWidth = 0.56f,
                         .shadowSize = 2.6f,
                         .runHz = 0.95f,
                         .top = 3.75f,
                         .bodyMesh = MeshId::Box,
                         .headMesh = MeshId::Box,
                         .headScale = {0.8f, 0.72f, 0.78f},
                         .heavy = true,
                         .fallTime = 0.8f,
                         .reach = 1.3f};

// Each piece hangs on a frame from MakeRig, so it follows the pose without any state here. The
// belly reaches 0.3 + 0.45 = 0.75 forward while the body ends at 0.65, which leaves a bulge of
// 0.1. In the loops sx flips both the x offset and the Z angle, as a mirror image needs.
void Ogre(const Build&, const Rig& r, const PoseInput& in, PartWriter& w) {
    // Belly, loincloth and belt.
    w.Put(MeshId::Sphere, r.body * Translate({0.0f, -0.15f, 0.3f}) * Scale({1.45f, 1.25f, 0.9f}), Shaded(1.12f, 0.08f));
    w.Put(MeshId::Box, r.hip * Translate({0.0f, -0.05f, 0.0f}) * Scale({1.45f, 0.55f, 1.15f}), Own(0x7a5230));
    w.Put(MeshId::Drum, r.hip * Translate({0.0f, 0.25f, 0.0f}) * Scale({1.62f, 0.08f, 1.3f}), Own(0x4a3020));
    // Tusks, a heavy brow, small eyes and pointed ears.
    for (float sx : {-1.0f, 1.0f}) {
        // A cone points along +Y, and RotZ(-sx * 12) leans it outward on either side. The ears use
        // the same form with 75 and so point almost straight out.
        w.Put(MeshId::Cone,
              r.head * Translate({sx * 0.17f, -0.2f, 0.34f}) * RotZ(-sx * 12.0f) * Scale({0.11f, 0.24f, 0.11f}),
              Own(0xf2ead2));
        w.Put(MeshId::SphereLow, r.head * Translate({sx * 0.16f, 0.08f, 0.35f}) * Scale(0.12f), Own(0xfff27a));
        w.Put(MeshId::Cone,
              r.head * Translate({sx * 0.42f, 0.08f, 0.0f}) * RotZ(-sx * 75.0f) * Scale({0.18f, 0.3f, 0.12f}),
              Shaded(0.95f));
    }
    w.Put(MeshId::Box, r.head * Translate({0.0f, 0.18f, 0.32f}) * RotX(-15.0f) * Scale({0.62f, 0.12f, 0.2f}),
          Shaded(0.75f));
    // A spiked club in the right hand, raised beside the body.
    const glm::mat4 club = r.hand[1] * Translate({0.0f, 0.0f, 0.1f}) * RotZ(-8.0f) * RotX(-155.0f);
    // The cone's tip is the grip, its base the heavy end.
    w.Put(MeshId::Cone, club * Translate({0.0f, -0.8f, 0.0f}) * Scale({0.6f, 1.6f, 0.6f}), Own(0x8b5a2b));
    // RotY picks the place round the club, and RotX(90) turns the spike from +Y to point outward.
    // It is centred 0.27 from the axis and 0.22 long, so it runs from 0.16 to 0.38 and its root
    // starts inside the club.
    if (in.detail)
        for (float a : {0.0f, 120.0f, 240.0f})
            w.Put(MeshId::Cone,
                  club * Translate({0.0f, -1.3f, 0.0f}) * RotY(a) * Translate({0.0f, 0.0f, 0.27f}) * RotX(90.0f) *
                      Scale({0.12f, 0.22f, 0.12f}),
                  Own(0xd8d8d8));
}

void Golem(const Build& b, const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour crack = Own(0x3a2e24);
    // The front face of the body, 0.6 from its centre; the chest pieces are placed from it.
    const float front = 0.5f * b.bodyDepth;
    // Boulder fists and shoulder stones.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        // The hand frame is the very end of the arm, so a fist 0.82 wide centred there covers the
        // end of the 0.6 wide arm.
        w.Put(MeshId::Box, r.hand[side] * RotY(15.0f) * Scale({0.82f, 0.78f, 0.82f}), Shaded(0.95f));
        // Tied to the shoulder frame, not the arm, so the stone stays put while the arm swings
        // under it. The Z angle lowers its outer edge.
        w.Put(MeshId::Box,
              r.shoulder[side] * Translate({sx * 0.05f, 0.12f, 0.0f}) * RotZ(-sx * 18.0f) * RotY(12.0f) *
                  Scale({0.95f, 0.55f, 0.9f}),
              Shaded(0.86f));
    }
    // A lighter chest slab and a darker pelvis block.
    w.Put(MeshId::Box, r.body * Translate({0.0f, 0.2f, front}) * RotZ(3.0f) * Scale({1.3f, 0.7f, 0.12f}), Shaded(1.1f));
    w.Put(MeshId::Box, r.hip * Translate({0.0f, 0.05f, 0.0f}) * Scale({1.5f, 0.45f, 1.05f}), Shaded(0.78f));
    // Cracks across the chest and the head.
    const struct {
        float x, y, angle, length;
    } cracks[] = {{-0.35f, 0.25f, 30.0f, 0.55f}, {-0.12f, -0.05f, -40.0f, 0.5f}, {0.22f, -0.35f, 25.0f, 0.45f}};
    // The slab is 0.12 thick, so its face is at front + 0.06. Centred at front + 0.07, the cracks
    // stand just proud of it; at front they would be buried.
    for (const auto& c : cracks)
        w.Put(MeshId::Box,
              r.body * Translate({c.x, c.y, front + 0.07f}) * RotZ(c.angle) * Scale({0.07f, c.length, 0.03f}), crack);
    w.Put(MeshId::Box,
          r.head * Translate({0.22f, 0.12f, 0.5f * b.headScale.z}) * RotZ(-30.0f) * Scale({0.05f, 0.32f, 0.03f}),
          crack);
    // Glowing eyes under a heavy brow.
    for (float sx : {-1.0f, 1.0f})
        w.Put(MeshId::Box, r.head * Translate({sx * 0.2f, 0.02f, 0.5f * b.headScale.z}) * Scale({0.16f, 0.09f, 0.04f}),
              Glow(0xffd84a, 0.8f));
    // The eyes end 0.02 in front of the face and the brow ends 0.07 in front, so it overhangs
    // them.
    if (in.detail)
        w.Put(MeshId::Box, r.head * Translate({0.0f, 0.13f, 0.5f * b.headScale.z + 0.02f}) * Scale({0.75f, 0.1f, 0.1f}),
              Shaded(0.8f));
}

// The bare face is a second, flatter ball pushed through the head: its front is at 0.3 + 0.21 =
// 0.51, while the head's radius is 0.475. Eyes and mouth are placed near 0.5 so that they break
// through that surface.
void Yeti(const Build&, const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour face = Own(0x8aa0b8), dark = Own(0x1a2030);
    // A bare blue-grey face with dark eyes and a roaring mouth.
    w.Put(MeshId::Sphere, r.head * Translate({0.0f, -0.06f, 0.3f}) * Scale({0.68f, 0.6f, 0.42f}), face);
    for (float sx : {-1.0f, 1.0f})
        w.Put(MeshId::SphereLow, r.head * Translate({sx * 0.14f, 0.06f, 0.5f}) * Scale(0.1f), dark);
    w.Put(MeshId::SphereLow, r.head * Translate({0.0f, -0.2f, 0.49f}) * Scale({0.3f, 0.14f, 0.08f}), Own(0x5a1a24));
    // RotX(180) turns the cones over so that the fangs point down.
    if (in.detail)
        for (float sx : {-1.0f, 1.0f})
            w.Put(MeshId::Cone,
                  r.head * Translate({sx * 0.08f, -0.15f, 0.52f}) * RotX(180.0f) * Scale({0.05f, 0.1f, 0.05f}),
                  Own(0xffffff));
    // A tuft over the brow, fur bulging at the shoulders and the chest.
    w.Put(MeshId::Sphere, r.head * Translate({0.0f, 0.32f, 0.12f}) * Scale({0.7f, 0.38f, 0.55f}), Shaded(1.05f));
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        w.Put(MeshId::Sphere, r.shoulder[side] * Translate({sx * 0.05f, 0.05f, 0.0f}) * Scale({0.95f, 0.85f, 0.95f}),
              Shaded(1.04f));
        // Big hands and flat feet.
        w.Put(MeshId::Sphere, r.hand[side] * Scale({0.78f, 0.7f, 0.78f}), Shaded(0.92f));
        // The foot frame is at the sole. A foot 0.3 high has to be raised by 0.15 to rest on the
        // ground instead of sinking in, and the shift forward leaves more toe than heel.
        w.Put(MeshId::Sphere, r.foot[side] * Translate({0.0f, 0.15f, 0.15f}) * Scale({0.72f, 0.3f, 0.95f}), face);
    }
    // The chest reaches 0.45 + 0.35 = 0.8 forward, 0.05 beyond the body. As a child of the body
    // frame it also swells with the breathing.
    w.Put(MeshId::Sphere, r.body * Translate({0.0f, 0.0f, 0.45f}) * Scale({1.3f, 1.3f, 0.7f}), Shaded(1.08f, 0.04f));
}

// Wings and tail move with in.time, and in.phase shifts the cycle so that two demons need not beat
// together. All of that motion is scaled by fold, which brings it to rest as the figure goes down.
void Demon(const Build& b, const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour horn = Own(0x2a1a1a), wing = Own(0x5a1418);
    // Curved horns in two pieces each, and glowing eyes under a frowning brow.
    for (float sx : {-1.0f, 1.0f}) {
        // The frame of one horn, leaning 32 degrees outward. Both pieces build on it, so a change
        // here moves the whole horn.
        const glm::mat4 base = r.head * Translate({sx * 0.24f, 0.27f, 0.05f}) * RotZ(-sx * 32.0f);
        w.Put(MeshId::Cone, base * Translate({0.0f, 0.16f, 0.0f}) * Scale({0.22f, 0.36f, 0.22f}), horn);
        // The second piece starts at 0.32, inside the first, which ends at 0.34, so the bend shows
        // no gap. Turning back by 45 leaves it 13 degrees inward. The tip ends about 0.8 above the
        // head's centre, at 3.8, which is kDemon's top.
        w.Put(MeshId::Cone,
              base * Translate({0.0f, 0.32f, 0.0f}) * RotZ(sx * 45.0f) * Translate({0.0f, 0.13f, 0.0f}) *
                  Scale({0.12f, 0.28f, 0.12f}),
              horn);
        w.Put(MeshId::SphereLow, r.head * Translate({sx * 0.15f, 0.04f, 0.34f}) * Scale({0.15f, 0.1f, 0.08f}),
              Glow(0xffe040, 0.9f));
        // The angle has the sign of sx, so the outer ends rise and the inner ends drop into a
        // frown.
        if (in.detail)
            w.Put(MeshId::Box,
                  r.head * Translate({sx * 0.15f, 0.13f, 0.36f}) * RotZ(sx * 20.0f) * Scale({0.2f, 0.05f, 0.05f}),
                  horn);
    }
    // Bat wings from the shoulder blades, folding flat against the back as it falls.
    const float fold = 1.0f - r.joints.dead;
    // Swings 10 degrees either way. With dead at 1, fold is 0 and the wings no longer beat.
    const float flap = 10.0f * std::sin(in.time * 3.0f + in.phase) * fold;
    for (float sx : {-1.0f, 1.0f}) {
        // Y sweeps the wing backwards and Z leans it outward, by 40 to 60 degrees as it beats.
        // With fold at 0 both angles vanish and the wing lies flat along the back, which the
        // ground needs once the body rests on it.
        const glm::mat4 root = r.body * Translate({sx * 0.3f, 0.35f, -0.5f * b.bodyDepth + 0.05f}) *
                               RotY(sx * 25.0f * fold) * RotZ(-sx * (50.0f + flap) * fold);
        w.Put(MeshId::Cone, root * Translate({0.0f, 0.75f, 0.0f}) * Scale({1.0f, 1.5f, 0.05f}), wing);
        // The outer piece hinges at 1.2, inside the inner piece, which ends at 1.5. It adds its
        // own flap to the one it inherits, so its tip swings twice as far: 88 degrees outward,
        // give or take 20.
        w.Put(MeshId::Cone,
              root * Translate({0.0f, 1.2f, 0.0f}) * RotZ(-sx * (38.0f + flap) * fold) *
                  Translate({0.0f, 0.55f, 0.0f}) * Scale({0.8f, 1.1f, 0.04f}),
              wing);
    }
    // A tail with a barbed tip, swinging down along the legs as it falls so it lies on the ground.
    const float sway = 15.0f * std::sin(in.time * 2.0f + in.phase) * fold;
    // The tail is built along +Y. At -120 it points backwards and 30 degrees below level; at -180,
    // with dead at 1, it runs straight down beside the legs.
    const glm::mat4 tail =
        r.hip * Translate({0.0f, -0.1f, -0.45f}) * RotY(sway) * RotX(-120.0f - 60.0f * r.joints.dead);
    // A capsule is 2 high before scaling, so 0.6 makes it 1.2 long, from -0.05 to 1.15. The barb
    // begins at 1.08 and overlaps it.
    w.Put(MeshId::Capsule, tail * Translate({0.0f, 0.55f, 0.0f}) * Scale({0.14f, 0.6f, 0.14f}), Shaded(0.8f));
    w.Put(MeshId::Cone, tail * Translate({0.0f, 1.25f, 0.0f}) * Scale({0.28f, 0.34f, 0.1f}), horn);
    if (in.detail)
        w.Put(MeshId::Box, r.head * Translate({0.0f, -0.2f, 0.37f}) * Scale({0.32f, 0.05f, 0.04f}),
              Glow(0xff7a1a, 0.7f));
}

// The glowing parts use two fixed colours, while the stones are shaded like the body. The head
// pieces read headScale, so b has to be a build that sets it, as kLava does.
void Lava(const Build& b, const Rig& r, const PoseInput& in, PartWriter& w) {
    const PartColour lava = Glow(0xff7a1a, 0.75f), bright = Glow(0xffc23a, 0.9f);
    const float front = 0.5f * b.bodyDepth;
    // A molten core and seams over the chest.
    w.Put(MeshId::Sphere, r.body * Translate({0.0f, 0.1f, front - 0.04f}) * Scale({0.5f, 0.5f, 0.2f}), bright);
    const struct {
        float x, y, angle, length;
    } seams[] = {{-0.45f, 0.35f, 35.0f, 0.6f}, {0.45f, -0.15f, -30.0f, 0.7f}, {-0.25f, -0.45f, -60.0f, 0.5f}};
    // There is no slab here, so the seams sit on the body's own face, half sunk, and show by 0.02.
    // The core stands out by 0.06 and covers them where they meet.
    for (const auto& s : seams)
        w.Put(MeshId::Box, r.body * Translate({s.x, s.y, front}) * RotZ(s.angle) * Scale({0.09f, s.length, 0.04f}),
              lava);
    // A faceted head with burning eyes and mouth, flames licking from its top.
    for (float sx : {-1.0f, 1.0f})
        w.Put(MeshId::Box, r.head * Translate({sx * 0.18f, 0.05f, 0.5f * b.headScale.z}) * Scale({0.15f, 0.08f, 0.04f}),
              bright);
    w.Put(MeshId::Box, r.head * Translate({0.0f, -0.18f, 0.5f * b.headScale.z}) * Scale({0.36f, 0.06f, 0.04f}), lava);
    // Three flames side by side, the middle one taller, brighter and slightly further back.
    for (int k = 0; k < 3; ++k) {
        // The 2.1 between neighbours keeps the flames from rising together. Height varies by 18
        // percent, so the middle one runs from about 0.38 to 0.54.
        const float flicker = 1.0f + 0.18f * std::sin(in.time * 11.0f + in.phase + k * 2.1f);
        const float x = (k - 1) * 0.22f, h = (k == 1 ? 0.46f : 0.32f) * flicker;
        // Raising the centre by half of h pins the base at 0.36, the top of the head, so only the
        // tip moves as h changes.
        w.Put(MeshId::Cone,
              r.head * Translate({x, 0.36f + 0.5f * h, (k == 1 ? -0.05f : 0.05f)}) * Scale({0.26f, h, 0.26f}),
              k == 1 ? bright : lava);
    }
    // Boulder shoulders and fists, and lava running down the legs.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        w.Put(MeshId::Box,
              r.shoulder[side] * Translate({sx * 0.05f, 0.1f, 0.0f}) * RotY(45.0f) * RotZ(-sx * 20.0f) *
                  Scale({0.85f, 0.6f, 0.85f}),
              Shaded(0.85f));
        w.Put(MeshId::Box, r.hand[side] * RotY(30.0f) * RotX(15.0f) * Scale({0.75f, 0.7f, 0.75f}), Shaded(0.95f));
        // Placed in the foot frame and measured upwards, so the streak swings with the leg. It
        // covers about 0.25 to 0.85 above the sole, on the leg's front face.
        w.Put(MeshId::Box,
              r.foot[side] * Translate({sx * 0.08f, 0.55f, 0.5f * b.legDepth}) * RotZ(sx * 12.0f) *
                  Scale({0.07f, 0.6f, 0.03f}),
              lava);
    }
}

}  // namespace

// Any kind without a case gets the ogre's build, so the result is a valid reference for every
// input. The builds are constants, so the reference stays valid.
const Build& BossBuild(FigureKind kind) {
    switch (kind) {
        case FigureKind::Golem:
            return kGolem;
        case FigureKind::Yeti:
            return kYeti;
        case FigureKind::Demon:
            return kDemon;
        case FigureKind::Lava:
            return kLava;
        default:
            return kOgre;
    }
}

// Adds the details on top of the base figure. b must be the build that BossBuild gives for the
// same kind, because the pieces are fitted to its sizes. An unknown kind adds nothing, unlike
// BossBuild, which falls back to the ogre.
void DressBoss(FigureKind kind, const Build& b, const Rig& rig, const PoseInput& in, PartWriter& w) {
    switch (kind) {
        case FigureKind::Ogre:
            Ogre(b, rig, in, w);
            break;
        case FigureKind::Golem:
            Golem(b, rig, in, w);
            break;
        case FigureKind::Yeti:
            Yeti(b, rig, in, w);
            break;
        case FigureKind::Demon:
            Demon(b, rig, in, w);
            break;
        case FigureKind::Lava:
            Lava(b, rig, in, w);
            break;
        default:
            break;
    }
}

}  // namespace platform::sdl::figure

#pragma once
// The meshes the renderer can draw, without GL: the engine's primitives (sphere and capsule in a lighter
// cut), a cone, a drum and a dome for the figures' parts, a flat disc for ground shadows, and the rigid
// composites the content names ("gate", "door", "tree", the scenery of the themes, coins, gift boxes)
// merged into one mesh each so that a row of trees is one instance per tree. Every vertex carries a
// paint: either a shade of the instance's colour or a colour of its own (a tree's trunk), so a single
// instance colour still paints a many-coloured composite. Posed figures (the squad's characters, ground
// enemies, bosses, flying enemies) are built per frame by CharacterPose from primitive parts.
//
// Draw calls: every MeshId that shows in a frame is one instanced draw (two if some instances are
// see-through). Figures add none of their own beyond the primitives; each static composite adds one
// while it is in view (the gift box and the mountain two: their second part takes materials[1]).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform::sdl {

enum class MeshId : uint8_t {
    Box, Sphere, Capsule, Cylinder, Plane, Quad, Cone, Disc, Tree, Door, GateFrame,
    // Coarse cuts for what is small on screen: far away, or glowing so bright that shading is flat.
    SphereLow, CapsuleLow, TreeLow,
    // Parts of figures: an eight-sided cylinder (1 across, 2 high) and a half sphere (1 across, base on y 0).
    Drum, Dome,
    // Static composites (see ClassifyMesh for their names and sizes).
    Bush, Cactus, Rock, PineSnow, Snowman, Crystal, Mushroom, TreeDead, LavaRock, Mountain, MountainCap, Flag,
    Coin, Giftbox, GiftRibbon,
    BushLow, CactusLow, PineSnowLow, SnowmanLow, MushroomLow, CoinLow,
    Count
};
constexpr int kMeshCount = static_cast<int>(MeshId::Count);

// Vertex data of a mesh, at the sizes PrimitiveMesh documents (sphere and capsule with fewer
// triangles). The cone is 1 across and 1 high, centred on the origin, apex up; the disc is 1 across on
// the XZ plane facing +Y. Tree, Door and GateFrame are in their object's space (see StaticParts).
const MeshData& MeshDataOf(MeshId id);
// One paint per vertex: (r, g, b, 1) multiplies the instance colour, (r, g, b, 0) is a colour of its own
// that takes no emission.
const std::vector<glm::vec4>& MeshPaintOf(MeshId id);
// Radius of a sphere around the origin that holds the mesh (for culling).
float MeshBoundingRadius(MeshId id);
// A tighter sphere that holds the mesh: about the centre of its bounding box (or the origin, when that
// gives the smaller one), out to the farthest vertex.
struct MeshSphere {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};
MeshSphere MeshBounds(MeshId id);

// The procedural figures CharacterPose poses, by the mesh names that ask for them.
enum class FigureKind : uint8_t {
    // The squad's characters: about 1.3 high, origin at the feet, facing +Z.
    Character, Soldier, Ninja, Robot, Knight, Wizard, Pirate,
    // The ground enemy.
    Enemy,
    // Bosses: 3.2 to 3.8 high, origin at the feet, facing +Z.
    Ogre, Golem, Yeti, Demon, Lava,
    // Flying enemies: 1 to 1.4 across, origin at the body's centre, facing -Z, animated by time.
    Bee, Drone, Ghost, Bat, Phoenix,
    Count
};

enum class MeshKind : uint8_t { Primitive, Character, Enemy, Gate, Door, Tree, Boss, Flyer, Static, Unknown };

struct MeshRef {
    MeshKind kind = MeshKind::Unknown;
    // The primitive of a Primitive (and of an Unknown, which draws as a box); the merged mesh of a Static.
    MeshId primitive = MeshId::Box;
    FigureKind figure = FigureKind::Character;  // for Character, Enemy, Boss and Flyer
};
// The names, at scale 1 and facing -Z unless said (origin at the feet or the base unless said):
//   "character", "character_soldier", "_ninja", "_robot", "_knight", "_wizard", "_pirate": about 1.3 high
//     (headgear up to 1.75), facing +Z; "enemy" 1.8; "boss_ogre", "boss_golem", "boss_yeti", "boss_demon",
//     "boss_lava" 3.35 to 3.8 high, facing +Z; "flyer_bee", "flyer_drone", "flyer_ghost", "flyer_bat",
//     "flyer_phoenix" 1 to 1.4 across, origin at the body's centre.
//   "tree" 2.35 high and 1.3 wide; "bush" 1.3 and 2.1; "cactus" 2.5 and 1.65; "rock" 1.35 and 2.3;
//   "pine_snow" 2.55 and 1.6; "snowman" 2.4 and 1.8; "crystal" 2.5 and 2.1; "mushroom" 2.15 and 2.1;
//   "tree_dead" 2.8 and 1.7; "lava_rock" 1.25 and 2.0; "flag" 3.1, its cloth from the pole to x 1.1;
//   "mountain" 1 wide and 0.7 high, to be scaled up; "coin" 1 across, centred, upright, its faces toward
//   -Z and +Z; "giftbox" in the unit box on its origin; "gate" and "door" fill the unit box about their
//   centre. Stones sink up to 0.2 below the origin.
MeshRef ClassifyMesh(std::string_view name);
// The mesh that draws a primitive: the coarse cut when it is far (`far`) or glows strongly, which shows
// no shading, so it looks the same for a fraction of the triangles.
MeshId PrimitiveFor(MeshId primitive, const Color& emission, bool far = false);
// The coarse cut of a mesh (the mesh itself when it has none).
MeshId CoarseMesh(MeshId mesh);
// Beyond this distance from the camera things use their coarse cut.
constexpr float kCoarseDistance = 24.0f;

// How a part of a composite takes its colour: from a material slot when the renderer has that many
// materials, else from the first material shaded and whitened; or a colour of its own.
struct PartColour {
    int slot = 0;
    float shade = 1.0f;
    float whiten = 0.0f;
    float alpha = 1.0f;
    bool fixed = false;
    Color fixedColour{1, 1, 1, 1};
    bool glows = true;               // takes the material's emission
    Color emission{0, 0, 0, 1};      // a fixed colour's own glow, when it takes none from the material
};

struct MeshPart {
    MeshId mesh = MeshId::Box;
    glm::mat4 local{1.0f};
    PartColour colour;
};

// What a rigid composite (Gate, Door, Tree, Static) draws, in its object's space: its merged mesh, plus
// the see-through panel of a gate, the ribbon of a gift box, the cap of a mountain. Empty for the others.
std::span<const MeshPart> StaticParts(const MeshRef& ref);

// A part's colour and emission given the renderer's materials (an empty list counts as one white).
void ResolvePartColour(const PartColour& part, const std::vector<Material>& materials, Color& colour,
                       Color& emission);

}  // namespace platform::sdl

#pragma once
// The meshes the renderer can draw, without GL: the engine's primitives (sphere and capsule in a lighter
// cut), a cone, a flat disc for ground shadows, and the rigid composites the content names ("gate",
// "door", "tree") merged into one mesh each so that a row of trees is one instance per tree. Every vertex
// carries a paint: either a shade of the instance's colour or a colour of its own (a tree's trunk), so a
// single instance colour still paints a many-coloured composite. Posed figures ("character", "enemy")
// are built per frame by CharacterPose from primitive parts.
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

enum class MeshKind : uint8_t { Primitive, Character, Enemy, Gate, Door, Tree, Unknown };

struct MeshRef {
    MeshKind kind = MeshKind::Unknown;
    MeshId primitive = MeshId::Box;  // for Primitive (and Unknown, which draws as a box)
};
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
    bool glows = true;  // takes the material's emission
};

struct MeshPart {
    MeshId mesh = MeshId::Box;
    glm::mat4 local{1.0f};
    PartColour colour;
};

// What a rigid composite draws, in its object's space: its merged mesh, plus the see-through panel of a
// gate. Empty for the other kinds.
std::span<const MeshPart> StaticParts(MeshKind kind);

// A part's colour and emission given the renderer's materials (an empty list counts as one white).
void ResolvePartColour(const PartColour& part, const std::vector<Material>& materials, Color& colour,
                       Color& emission);

}  // namespace platform::sdl

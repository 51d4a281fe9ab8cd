#pragma once
// CPU-side mesh construction for the renderer's library: surfaces of revolution, the coarse primitives,
// faceting and jitter for stones, and merging of parts into one mesh with a paint per vertex. Every
// triangle (a, b, c) is wound so that cross(b - a, c - a) points outward, like the engine's primitives.
// Used by MeshLibrary.cpp and SceneryMeshes.cpp only.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/PrimitiveMesh.h"
#include "platform/sdl/MeshLibrary.h"

namespace platform::sdl::meshbuild {

// A point of a profile turned about Y: its radius, height and normal as (outward, up).
struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;
};
MeshData Revolve(const std::vector<ProfilePoint>& profile, uint32_t segments);

// Cone 1 across and 1 high centred on the origin, apex up, with a base.
MeshData BuildCone(uint32_t segments);
// Sphere 1 across.
MeshData BuildSphere(int rings, uint32_t segments);
// Capsule 1 across and 2 high.
MeshData BuildCapsule(int capRings, uint32_t segments);
// Disc 1 across on the XZ plane facing +Y.
MeshData BuildDisc(uint32_t segments);
// Cylinder 1 across and 2 high with flat lids, few sides.
MeshData BuildDrum(uint32_t sides);
// Upper half of a sphere 1 across, its flat base on y = 0 facing down.
MeshData BuildDome(int rings, uint32_t segments);

// Every triangle gets its own vertices with the face's normal: hard edges for stones and crystals.
MeshData Faceted(const MeshData& m);
// Pushes each vertex in or out along its direction from `centre` by up to `amount` (a fraction of that
// distance), the same for vertices that share a position, so the surface stays closed.
MeshData Jittered(MeshData m, glm::vec3 centre, float amount, uint32_t seed);

glm::mat4 Trs(glm::vec3 t, glm::vec3 s);
// Translate, then rotate by Euler degrees (Z, then X, then Y, as the engine applies them), then scale.
glm::mat4 Trs(glm::vec3 t, glm::vec3 eulerDegrees, glm::vec3 s);

// A paint that shades the instance colour, and one that is a colour of its own.
constexpr glm::vec4 Shade(float k) { return {k, k, k, 1.0f}; }
glm::vec4 Own(uint32_t rgb);

struct BuildPart {
    const MeshData* mesh;
    glm::mat4 local;
    glm::vec4 paint;
};
// Merges parts into one mesh: positions by the part's matrix, normals by its inverse transpose; a
// mirroring matrix has its triangles turned back so they still face outward.
MeshData Merge(const std::vector<BuildPart>& parts, std::vector<glm::vec4>& paint);

// The library's meshes and paints while they are being built.
struct MeshSet {
    std::array<MeshData, kMeshCount> meshes;
    std::array<std::vector<glm::vec4>, kMeshCount> paints;

    const MeshData& Of(MeshId id) const { return meshes[static_cast<int>(id)]; }
    void Set(MeshId id, MeshData data);  // one plain paint
    void SetMerged(MeshId id, const std::vector<BuildPart>& parts);
};

// The scenery, pickup and prop composites (SceneryMeshes.cpp), from the primitives already in `set`.
void BuildSceneryMeshes(MeshSet& set);

}  // namespace platform::sdl::meshbuild

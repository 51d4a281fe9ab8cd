#pragma once
// Vertex data of the primitive meshes a MeshRenderer names, built once on first use, for any renderer
// backend. Sizes: "box" 1 x 1 x 1, "sphere" 1 across, "cylinder" and "capsule" 1 across and 2 high,
// "plane" 10 x 10 on the XZ plane facing +Y, "quad" 1 x 1 on the XY plane facing -Z (toward a camera
// looking along +Z). All are centred on the origin. Each triangle (a, b, c) has cross(b - a, c - a)
// pointing outward; since the world is left-handed on screen (+X right, +Y up, +Z into the screen),
// front faces appear clockwise, so a GL backend culls with glFrontFace(GL_CW).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  // triangles
};

// Null for a name that is not a primitive (composites are the renderer's business).
const MeshData* FindPrimitiveMesh(std::string_view name);

}  // namespace platform

/*
 * Builds triangle meshes for six named shapes and keeps them in a table for lookup by name. Flat
 * faces go through AddQuad, round ones through Revolve, which sweeps a profile of rings about Y,
 * with Cap closing the cylinder's ends. The helpers append to a MeshData and offset their indices
 * by the vertices already there, so parts can be combined in one mesh. Winding must agree with the
 * normals throughout.
 */
#include "platform/render/PrimitiveMesh.h"

#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

void AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    // The three arrays grow together, so one index addresses the position, normal and uv of the
    // same vertex.
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// A quad from four corners given counter-clockwise as seen from the side the normal points to.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    AddVertex(m, a, n, {0, 0});
    AddVertex(m, b, n, {1, 0});
    AddVertex(m, c, n, {1, 1});
    AddVertex(m, d, n, {0, 1});
    // Two triangles share the a-c diagonal. The box's second face, with base 4, gets 4, 5, 6 and
    // 4, 6, 7.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // For each face: its normal and two in-plane axes u, v with u x v = n.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},   {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        glm::vec3 n = f[0], u = f[1], v = f[2];
        // Swapping the axes makes u x v match the normal, which AddQuad's winding needs. The +X
        // row is one such case: (0,0,1) x (0,1,0) gives -X.
        if (glm::dot(glm::cross(u, v), n) < 0.0f) std::swap(u, v);
        const glm::vec3 c = n * h;
        // Every face has its own four vertices, 24 in all, because a corner shared between faces
        // could hold just one normal.
        AddQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    const float h = 5.0f;
    const uint32_t cells = 10;
    for (uint32_t z = 0; z <= cells; ++z)
        for (uint32_t x = 0; x <= cells; ++x) {
            const float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
            AddVertex(m, {-h + 2 * h * fx, 0, -h + 2 * h * fz}, {0, 1, 0}, {fx, fz});
        }
    for (uint32_t z = 0; z < cells; ++z)
        for (uint32_t x = 0; x < cells; ++x) {
            // A row holds cells + 1 = 11 vertices, so r is the vertex one row further in z. The
            // first cell has i = 0 and r = 11, giving 0, 11, 12 and 0, 12, 1.
            const uint32_t i = z * (cells + 1) + x, r = i + cells + 1;
            // Counter-clockwise seen from +Y: (x,z) -> (x,z+1) -> (x+1,z+1).
            m.indices.insert(m.indices.end(), {i, r, r + 1, i, r + 1, i + 1});
        }
    return m;
}

MeshData Quad() {
    MeshData m;
    // Starting from the +X side makes the cross product of the edges point to -Z, like the normal.
    AddQuad(m, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

// A surface of revolution about Y: a profile of (radius, y, normal radius, normal y) rings.
struct Ring {
    float radius, y, nr, ny;
};
// Needs at least two rings, since v divides by rings.size() - 1, and a nonzero segment count.
void Revolve(MeshData& m, const std::vector<Ring>& rings, uint32_t segments) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    // Each ring repeats its first position at s == segments, so u can end at 1 there while the
    // next turn starts at 0. Sharing that vertex would squeeze the whole texture backwards into
    // the last segment.
    for (size_t r = 0; r < rings.size(); ++r)
        for (uint32_t s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const float cx = std::sin(a), cz = std::cos(a);
            const Ring& g = rings[r];
            AddVertex(m, {g.radius * cx, g.y, g.radius * cz}, glm::normalize(glm::vec3(g.nr * cx, g.ny, g.nr * cz)),
                      {static_cast<float>(s) / segments, static_cast<float>(r) / (rings.size() - 1)});
        }
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t s = 0; s < segments; ++s) {
            const uint32_t i = base + r * (segments + 1) + s, up = i + segments + 1;
            // Rings go bottom to top and segments turn from +Z toward +X: this order faces outward.
            m.indices.insert(m.indices.end(), {i, i + 1, up + 1, i, up + 1, up});
        }
}

// Drops triangles that collapsed to a point at a pole.
void DropDegenerate(MeshData& m) {
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        // The cross product's length is twice the triangle's area. Only indices are dropped; the
        // vertices stay, so the remaining indices still hold.
        if (glm::length(glm::cross(b - a, c - a)) > 1e-7f) kept.insert(kept.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
    m.indices = std::move(kept);
}

std::vector<Ring> Hemisphere(float radius, float centreY, bool top, int steps) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        // Bottom cap: from the pole (-90 degrees) up to the equator; top cap: equator to the pole.
        const float t = static_cast<float>(i) / steps;
        const float lat = top ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        const bool pole = top ? i == steps : i == 0;  // exactly on the axis, so pole triangles collapse cleanly
        const float c = pole ? 0.0f : std::cos(lat), s = pole ? (top ? 1.0f : -1.0f) : std::sin(lat);
        rings.push_back({radius * c, centreY + radius * s, c, s});
    }
    return rings;
}

MeshData Sphere() {
    MeshData m;
    std::vector<Ring> rings = Hemisphere(0.5f, 0.0f, false, 8);
    std::vector<Ring> top = Hemisphere(0.5f, 0.0f, true, 8);
    // Both halves contain the equator at y = 0, so the top's first ring is skipped, leaving 9 + 8
    // = 17 rings.
    rings.insert(rings.end(), top.begin() + 1, top.end());
    Revolve(m, rings, 24);
    DropDegenerate(m);
    return m;
}

MeshData Capsule() {
    MeshData m;
    // Centres at -0.5 and +0.5 with radius 0.5 put the poles at y = -1 and +1.
    std::vector<Ring> rings = Hemisphere(0.5f, -0.5f, false, 6);
    std::vector<Ring> top = Hemisphere(0.5f, 0.5f, true, 6);
    rings.insert(rings.end(), top.begin(), top.end());  // the equator rings bound the straight middle
    Revolve(m, rings, 24);
    DropDegenerate(m);
    return m;
}

// The cap has its own rim vertices because its normal points along Y while the side's points
// outward.
void Cap(MeshData& m, float y, float radius, uint32_t segments, bool up) {
    const uint32_t centre = static_cast<uint32_t>(m.positions.size());
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (uint32_t s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
        AddVertex(m, {radius * std::sin(a), y, radius * std::cos(a)}, n,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (uint32_t s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        // Rim angles turn from +Z to +X, and Z x X is +Y, so the lower cap reverses the order to
        // face down.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

MeshData Cylinder() {
    MeshData m;
    Revolve(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, 24);
    Cap(m, 1.0f, 0.5f, 24, true);
    Cap(m, -1.0f, 0.5f, 24, false);
    return m;
}

}  // namespace

const MeshData* FindPrimitiveMesh(std::string_view name) {
    // The static map is filled on the first call and not changed afterwards, so returned pointers
    // stay valid until program exit. std::less<> lets find take the string_view without building a
    // string.
    static const std::map<std::string, MeshData, std::less<>> meshes = {
        {"box", Box()},           {"plane", Plane()},       {"quad", Quad()},
        {"sphere", Sphere()},     {"capsule", Capsule()},   {"cylinder", Cylinder()},
    };
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : &it->second;
}

}  // namespace platform

/*
 * Builds triangle meshes in plain memory from a few generators and then reshapes or combines them.
 * Round shapes describe a profile and hand it to Revolve, flat ends come from Lid, and Append
 * joins the two without sharing vertices, which keeps the rim a hard edge. Merge places finished
 * meshes by matrix and records a paint for each vertex, and MeshSet stores the result under its
 * id. Positions, normals and uvs grow in step throughout, because one index addresses all three.
 */
#include "platform/sdl/MeshBuild.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::sdl::meshbuild {
namespace {

// Normalises n, so callers may pass a plain slope direction such as (cos, 0.5, sin), but not a
// zero vector.
void AddVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
}

// Appends a triangle wound to face `outward`.
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
    const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The base is read before the positions grow, because src's indices count from 0 and must be
// shifted past dst's vertices. With 18 vertices in dst, src's index 2 becomes 20. The two must be
// different meshes, as a vector cannot insert its own range.
void Append(MeshData& dst, const MeshData& src) {
    const uint32_t base = static_cast<uint32_t>(dst.positions.size());
    dst.positions.insert(dst.positions.end(), src.positions.begin(), src.positions.end());
    dst.normals.insert(dst.normals.end(), src.normals.begin(), src.normals.end());
    dst.uvs.insert(dst.uvs.end(), src.uvs.begin(), src.uvs.end());
    for (uint32_t i : src.indices) dst.indices.push_back(base + i);
}

// A flat round lid at height y facing up or down.
MeshData Lid(float y, float radius, uint32_t segments, bool up) {
    MeshData m;
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (uint32_t s = 0; s < segments; ++s) {
        const float a = glm::two_pi<float>() * s / segments;
        AddVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // Vertex 0 is the centre and the rim starts at 1. The modulo closes the fan: with 8 segments
    // the last triangle joins 0, 8 and 1.
    for (uint32_t s = 0; s < segments; ++s) AddTriangle(m, 0, 1 + s, 1 + (s + 1) % segments, n);
    return m;
}

// Mixes the bits so that neighbouring inputs give unrelated results. Unsigned overflow wraps, so
// the same input gives the same value on every platform.
uint32_t Hash(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

}  // namespace

// Each profile point becomes a row of segments + 1 vertices. The last repeats the first's position
// so that u can reach 1 at the seam instead of jumping back to 0. The profile needs at least two
// points, since v divides by their number less one.
MeshData Revolve(const std::vector<ProfilePoint>& profile, uint32_t segments) {
    MeshData m;
    for (size_t r = 0; r < profile.size(); ++r)
        for (uint32_t s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            const ProfilePoint& p = profile[r];
            m.positions.push_back(dir * p.radius + glm::vec3(0, p.y, 0));
            m.normals.push_back(glm::normalize(dir * p.normal.x + glm::vec3(0, p.normal.y, 0)));
            m.uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / (profile.size() - 1)});
        }
    const uint32_t row = segments + 1;
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (uint32_t s = 0; s < segments; ++s) {
            // The corners of one quad, a and b on row r, c and d on the row above it in the
            // profile. With 8 segments a row is 9 long, so r = 1, s = 2 gives 11, 12, 20 and 21.
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            for (auto [i, j, k] : {std::array<uint32_t, 3>{a, b, d}, std::array<uint32_t, 3>{a, d, c}}) {
                const glm::vec3 n = glm::cross(m.positions[j] - m.positions[i], m.positions[k] - m.positions[i]);
                if (glm::dot(n, n) < 1e-12f) continue;  // collapsed at a pole
                // The vertex normals decide which side is out, so a profile may run upward or
                // downward and still get the right winding.
                const glm::vec3 out = m.normals[i] + m.normals[j] + m.normals[k];
                if (glm::dot(n, out) < 0.0f)
                    m.indices.insert(m.indices.end(), {i, k, j});
                else
                    m.indices.insert(m.indices.end(), {i, j, k});
            }
        }
    return m;
}

// Each side has three vertices of its own, the tip included: a tip shared by all sides could hold
// only one normal, while here each copy leans toward the middle of its side.
MeshData BuildCone(uint32_t segments) {
    MeshData m;
    const float r = 0.5f, yBase = -0.5f, yTip = 0.5f;
    // Side normals lean up by the slope: for radius 0.5 over height 1, (cos, 0.5, sin) normalised.
    for (uint32_t s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * s / segments, a1 = glm::two_pi<float>() * (s + 1) / segments;
        const float am = (a0 + a1) * 0.5f;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        AddVertex(m, {0, yTip, 0}, {std::cos(am), r, std::sin(am)}, {0.5f, 1});
        AddVertex(m, {r * std::cos(a0), yBase, r * std::sin(a0)}, {std::cos(a0), r, std::sin(a0)}, {0, 0});
        AddVertex(m, {r * std::cos(a1), yBase, r * std::sin(a1)}, {std::cos(a1), r, std::sin(a1)}, {1, 0});
        // Only the sign of the dot product with this direction counts, so it need not be the exact
        // face normal.
        AddTriangle(m, base, base + 1, base + 2, {std::cos(am), 0.3f, std::sin(am)});
    }
    Append(m, Lid(yBase, r, segments, false));
    return m;
}

// Sphere and capsule at the sizes of the engine's primitives but with fewer triangles: they are drawn
// small and often (heads, bullets, bodies), and a software rasteriser pays for every vertex.
MeshData BuildSphere(int rings, uint32_t segments) {
    // An odd number of rings puts no row on the equator: with 5, the widest rows lie at 18 degrees
    // and have radius 0.476, slightly under 0.5. rings must be at least 1.
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rings; ++i) {
        const float t = glm::pi<float>() * (static_cast<float>(i) / rings - 0.5f);  // -pi/2 .. pi/2
        p.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    return Revolve(p, segments);
}

MeshData BuildCapsule(int capRings, uint32_t segments) {
    // The equator is listed twice, at y -0.5 and at 0.5, with the same outward normal. The band
    // Revolve makes between those two rows is the straight wall, so it needs no code of its own.
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= capRings; ++i) {  // bottom cap, pole to equator
        const float t = glm::half_pi<float>() * (static_cast<float>(i) / capRings - 1.0f);
        p.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    for (int i = 0; i <= capRings; ++i) {  // top cap, equator to pole
        const float t = glm::half_pi<float>() * static_cast<float>(i) / capRings;
        p.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    return Revolve(p, segments);
}

MeshData BuildDisc(uint32_t segments) { return Lid(0.0f, 0.5f, segments, true); }

MeshData BuildDrum(uint32_t sides) {
    // Two rings per edge so the side keeps its own normals apart from the lids'.
    MeshData m = Revolve({{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, sides);
    // Lid steps through the same angles as Revolve, so the rims meet without gaps.
    Append(m, Lid(1.0f, 0.5f, sides, true));
    Append(m, Lid(-1.0f, 0.5f, sides, false));
    return m;
}

// The profile starts at the equator and stops at the pole, which leaves the underside open until
// the lid closes it.
MeshData BuildDome(int rings, uint32_t segments) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rings; ++i) {
        const float t = glm::half_pi<float>() * static_cast<float>(i) / rings;  // equator to pole
        p.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    MeshData m = Revolve(p, segments);
    Append(m, Lid(0.0f, 0.5f, segments, false));
    return m;
}

// The source's winding is kept, so the cross product is already the outward normal. Slivers are
// dropped because their normal could not be normalised reliably.
MeshData Faceted(const MeshData& src) {
    MeshData m;
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        const glm::vec3 a = src.positions[src.indices[t]], b = src.positions[src.indices[t + 1]],
                        c = src.positions[src.indices[t + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-12f) continue;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (uint32_t k = 0; k < 3; ++k) {
            m.positions.push_back(src.positions[src.indices[t + k]]);
            m.normals.push_back(glm::normalize(n));
            m.uvs.push_back(src.uvs[src.indices[t + k]]);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    return m;
}

// Normals and triangles stay as they were. To shade the moved surface correctly, run Faceted on
// the result, since it works out its normals from the positions.
MeshData Jittered(MeshData m, glm::vec3 centre, float amount, uint32_t seed) {
    for (glm::vec3& p : m.positions) {
        // Keyed on the quantised position, so seam and pole copies of a vertex move together.
        const glm::ivec3 q = glm::ivec3(glm::round(p * 1000.0f));
        // Negative coordinates wrap when cast to unsigned, which is well defined. The seed gives
        // the same mesh a different shape for each value.
        const uint32_t h = Hash(static_cast<uint32_t>(q.x) * 73856093u ^ static_cast<uint32_t>(q.y) * 19349663u ^
                                static_cast<uint32_t>(q.z) * 83492791u ^ seed);
        // For example, a remainder of 1500 with amount 0.2 gives k = 0.1, which moves a point from
        // 0.5 to 0.55 away from the centre. Keep amount below 1, or a point could reach the
        // centre.
        const float k = (static_cast<float>(h % 2001u) / 1000.0f - 1.0f) * amount;  // -amount .. amount
        p = centre + (p - centre) * (1.0f + k);
    }
    return m;
}

// The scale acts first and leaves the offset alone: moving by (0, 1, 0) and scaling by 2 takes (0,
// 0.5, 0) to (0, 2, 0).
glm::mat4 Trs(glm::vec3 t, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.0f), t), s); }

glm::mat4 Trs(glm::vec3 t, glm::vec3 e, glm::vec3 s) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t);
    m = glm::rotate(m, glm::radians(e.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(e.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(e.z), {0, 0, 1});
    return glm::scale(m, s);
}

// The final 0 marks a complete colour, where Shade's 1 marks a multiplier.
glm::vec4 Own(uint32_t rgb) {
    const Color c = Color::FromHex(rgb);
    return {c.r, c.g, c.b, 0.0f};
}

// Paint is appended without clearing, so pass an empty vector to have entry v match vertex v. The
// part meshes are read through pointers and must outlive the call.
MeshData Merge(const std::vector<BuildPart>& parts, std::vector<glm::vec4>& paint) {
    MeshData m;
    for (const BuildPart& part : parts) {
        const MeshData& src = *part.mesh;
        const glm::mat4& l = part.local;
        // Keeps normals perpendicular under uneven scale: stretching y by 2 halves the normal's y
        // before it is normalised. No axis may be scaled by 0, as the matrix then has no inverse.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(l)));
        // A scale of (-1, 1, 1) has determinant -1 and reverses the winding, so b and c are
        // swapped below.
        const bool mirrored = glm::determinant(glm::mat3(l)) < 0.0f;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (size_t v = 0; v < src.positions.size(); ++v) {
            m.positions.push_back(glm::vec3(l * glm::vec4(src.positions[v], 1.0f)));
            m.normals.push_back(glm::normalize(normalMatrix * src.normals[v]));
            m.uvs.push_back(src.uvs[v]);
            paint.push_back(part.paint);
        }
        for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
            const uint32_t a = base + src.indices[t], b = base + src.indices[t + 1], c = base + src.indices[t + 2];
            if (mirrored)
                m.indices.insert(m.indices.end(), {a, c, b});
            else
                m.indices.insert(m.indices.end(), {a, b, c});
        }
    }
    return m;
}

// The paint is sized first, because the move on the next line empties data.
void MeshSet::Set(MeshId id, MeshData data) {
    paints[static_cast<int>(id)].assign(data.positions.size(), Shade(1.0f));
    meshes[static_cast<int>(id)] = std::move(data);
}

// Merge finishes before the slot is overwritten, so parts may point at meshes of this same set.
void MeshSet::SetMerged(MeshId id, const std::vector<BuildPart>& parts) {
    std::vector<glm::vec4> paint;
    meshes[static_cast<int>(id)] = Merge(parts, paint);
    paints[static_cast<int>(id)] = std::move(paint);
}

}  // namespace platform::sdl::meshbuild

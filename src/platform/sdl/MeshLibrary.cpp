#include "platform/sdl/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::sdl {
namespace {

MeshData BuildCone(uint32_t kSegments) {
    MeshData m;
    const float r = 0.5f, yBase = -0.5f, yTip = 0.5f;
    // Side normals lean up by the slope: for radius 0.5 over height 1, (cos, 0.5, sin) normalised.
    auto add = [&](glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(glm::normalize(n));
        m.uvs.push_back(uv);
    };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
        const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (uint32_t s = 0; s < kSegments; ++s) {
        const float a0 = glm::two_pi<float>() * s / kSegments, a1 = glm::two_pi<float>() * (s + 1) / kSegments;
        const float am = (a0 + a1) * 0.5f;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        add({0, yTip, 0}, {std::cos(am), r, std::sin(am)}, {0.5f, 1});
        add({r * std::cos(a0), yBase, r * std::sin(a0)}, {std::cos(a0), r, std::sin(a0)}, {0, 0});
        add({r * std::cos(a1), yBase, r * std::sin(a1)}, {std::cos(a1), r, std::sin(a1)}, {1, 0});
        tri(base, base + 1, base + 2, {std::cos(am), 0.3f, std::sin(am)});
    }
    const uint32_t centre = static_cast<uint32_t>(m.positions.size());
    add({0, yBase, 0}, {0, -1, 0}, {0.5f, 0.5f});
    for (uint32_t s = 0; s <= kSegments; ++s) {
        const float a = glm::two_pi<float>() * s / kSegments;
        add({r * std::cos(a), yBase, r * std::sin(a)}, {0, -1, 0}, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (uint32_t s = 0; s < kSegments; ++s) tri(centre, centre + 1 + s, centre + 2 + s, {0, -1, 0});
    return m;
}

// A surface of revolution about Y from a profile of (radius, y) points with their normals; each
// triangle wound so that cross(b - a, c - a) points outward, like the engine's primitives.
struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;  // (outward, up)
};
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
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            for (auto [i, j, k] : {std::array<uint32_t, 3>{a, b, d}, std::array<uint32_t, 3>{a, d, c}}) {
                const glm::vec3 n = glm::cross(m.positions[j] - m.positions[i], m.positions[k] - m.positions[i]);
                if (glm::dot(n, n) < 1e-12f) continue;  // collapsed at a pole
                const glm::vec3 out = m.normals[i] + m.normals[j] + m.normals[k];
                if (glm::dot(n, out) < 0.0f) m.indices.insert(m.indices.end(), {i, k, j});
                else m.indices.insert(m.indices.end(), {i, j, k});
            }
        }
    return m;
}

// Sphere and capsule at the sizes of the engine's primitives but with fewer triangles: they are drawn
// small and often (heads, bullets, bodies), and a software rasteriser pays for every vertex.
MeshData BuildSphere(int rings, uint32_t segments) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rings; ++i) {
        const float t = glm::pi<float>() * (static_cast<float>(i) / rings - 0.5f);  // -pi/2 .. pi/2
        p.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    return Revolve(p, segments);
}

MeshData BuildCapsule(int capRings, uint32_t segments) {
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

// The engine's 10 x 10 plane facing +Y as two triangles: flat shading needs no grid.
MeshData BuildPlane() {
    MeshData m;
    const glm::vec3 corners[4] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    for (const glm::vec3& c : corners) {
        m.positions.push_back(c);
        m.normals.push_back({0, 1, 0});
        m.uvs.push_back({c.x / 10.0f + 0.5f, c.z / 10.0f + 0.5f});
    }
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

glm::mat4 Trs(glm::vec3 t, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1.0f), t), s); }

PartColour Base(float shade = 1.0f, float whiten = 0.0f, float alpha = 1.0f, int slot = 0) {
    PartColour c;
    c.slot = slot;
    c.shade = shade;
    c.whiten = whiten;
    c.alpha = alpha;
    return c;
}

// Building blocks of the merged composites, each with its paint.
struct BuildPart {
    MeshId mesh;
    glm::mat4 local;
    glm::vec4 paint;
};
constexpr glm::vec4 kShade(float k) { return {k, k, k, 1.0f}; }
glm::vec4 OwnPaint(uint32_t rgb) {
    const Color c = Color::FromHex(rgb);
    return {c.r, c.g, c.b, 0.0f};
}

MeshData BuildDisc() {
    MeshData m;
    constexpr uint32_t kSegments = 12;
    m.positions.push_back({0, 0, 0});
    m.normals.push_back({0, 1, 0});
    m.uvs.push_back({0.5f, 0.5f});
    for (uint32_t s = 0; s < kSegments; ++s) {
        const float a = glm::two_pi<float>() * s / kSegments;
        m.positions.push_back({0.5f * std::cos(a), 0.0f, 0.5f * std::sin(a)});
        m.normals.push_back({0, 1, 0});
        m.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        uint32_t b = 1 + s, c = 1 + (s + 1) % kSegments;
        const glm::vec3 n = glm::cross(m.positions[b] - m.positions[0], m.positions[c] - m.positions[0]);
        if (n.y < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {0u, b, c});
    }
    return m;
}

// A cylinder 1 across and 2 high, with few sides: a tree trunk seen from afar.
MeshData BuildTrunk(uint32_t sides) {
    MeshData m = Revolve({{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, sides);
    const MeshData lid = [] {
        MeshData d = BuildDisc();
        for (glm::vec3& p : d.positions) p.y = 1.0f;
        return d;
    }();
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), lid.positions.begin(), lid.positions.end());
    m.normals.insert(m.normals.end(), lid.normals.begin(), lid.normals.end());
    m.uvs.insert(m.uvs.end(), lid.uvs.begin(), lid.uvs.end());
    for (uint32_t i : lid.indices) m.indices.push_back(base + i);
    return m;
}

// Merges parts into one mesh: positions by the part's matrix, normals by its inverse transpose.
MeshData Merge(const std::vector<BuildPart>& parts, const std::vector<const MeshData*>& sources,
               std::vector<glm::vec4>& paint) {
    MeshData m;
    for (size_t k = 0; k < parts.size(); ++k) {
        const MeshData& src = *sources[k];
        const glm::mat4& l = parts[k].local;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(l)));
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (size_t v = 0; v < src.positions.size(); ++v) {
            m.positions.push_back(glm::vec3(l * glm::vec4(src.positions[v], 1.0f)));
            m.normals.push_back(glm::normalize(normalMatrix * src.normals[v]));
            m.uvs.push_back(src.uvs[v]);
            paint.push_back(parts[k].paint);
        }
        // A mirroring matrix would turn the triangles inside out; none of ours mirrors.
        for (uint32_t i : src.indices) m.indices.push_back(base + i);
    }
    return m;
}

// Gate: two posts and a top bar round a see-through panel, inside the unit box the object scales.
const std::array<MeshPart, 2> kGate = {{
    {MeshId::GateFrame, glm::mat4(1.0f), Base()},
    {MeshId::Box, Trs({0.0f, -0.04f, 0.0f}, {0.84f, 0.84f, 0.35f}), Base(1.0f, 0.35f, 0.45f, 1)},
}};
const std::array<MeshPart, 1> kDoor = {{{MeshId::Door, glm::mat4(1.0f), Base()}}};
const std::array<MeshPart, 1> kTree = {{{MeshId::Tree, glm::mat4(1.0f), Base()}}};

struct Library {
    std::array<MeshData, kMeshCount> meshes;
    std::array<std::vector<glm::vec4>, kMeshCount> paints;
};

const Library& TheLibrary() {
    static const Library lib = [] {
        Library l;
        auto set = [&](MeshId id, MeshData data) {
            l.paints[static_cast<int>(id)].assign(data.positions.size(), kShade(1.0f));
            l.meshes[static_cast<int>(id)] = std::move(data);
        };
        set(MeshId::Box, *FindPrimitiveMesh("box"));
        set(MeshId::Sphere, BuildSphere(5, 8));
        set(MeshId::SphereLow, BuildSphere(3, 9));
        set(MeshId::Capsule, BuildCapsule(2, 8));
        set(MeshId::CapsuleLow, BuildCapsule(1, 6));
        set(MeshId::Cylinder, *FindPrimitiveMesh("cylinder"));
        set(MeshId::Plane, BuildPlane());
        set(MeshId::Quad, *FindPrimitiveMesh("quad"));
        set(MeshId::Cone, BuildCone(12));
        set(MeshId::Disc, BuildDisc());
        const MeshData trunk = BuildTrunk(7), trunkLow = BuildTrunk(3), coneLow = BuildCone(5);
        auto merged = [&](MeshId id, const std::vector<BuildPart>& parts, bool coarse = false) {
            std::vector<const MeshData*> sources;
            for (const BuildPart& p : parts) {
                const MeshData* src = &l.meshes[static_cast<int>(p.mesh)];
                if (p.mesh == MeshId::Cylinder) src = coarse ? &trunkLow : &trunk;
                if (p.mesh == MeshId::Cone && coarse) src = &coneLow;
                sources.push_back(src);
            }
            std::vector<glm::vec4> paint;
            l.meshes[static_cast<int>(id)] = Merge(parts, sources, paint);
            l.paints[static_cast<int>(id)] = std::move(paint);
        };
        // A trunk and two stacked cones of foliage, standing on the object's origin.
        const std::vector<BuildPart> tree = {
            {MeshId::Cylinder, Trs({0.0f, 0.35f, 0.0f}, {0.22f, 0.35f, 0.22f}), OwnPaint(0x7a5230)},
            {MeshId::Cone, Trs({0.0f, 1.25f, 0.0f}, {1.3f, 1.3f, 1.3f}), kShade(1.0f)},
            {MeshId::Cone, Trs({0.0f, 1.85f, 0.0f}, {0.95f, 1.0f, 0.95f}), kShade(1.15f)}};
        merged(MeshId::Tree, tree);
        merged(MeshId::TreeLow, tree, true);
        // A solid panel with two darker braces across it.
        merged(MeshId::Door, {{MeshId::Box, glm::mat4(1.0f), kShade(1.0f)},
                              {MeshId::Box, Trs({0.0f, 0.28f, 0.0f}, {0.94f, 0.07f, 1.2f}), kShade(0.72f)},
                              {MeshId::Box, Trs({0.0f, -0.28f, 0.0f}, {0.94f, 0.07f, 1.2f}), kShade(0.72f)}});
        merged(MeshId::GateFrame, {{MeshId::Box, Trs({-0.46f, 0.0f, 0.0f}, {0.08f, 1.0f, 1.0f}), kShade(1.0f)},
                                   {MeshId::Box, Trs({0.46f, 0.0f, 0.0f}, {0.08f, 1.0f, 1.0f}), kShade(1.0f)},
                                   {MeshId::Box, Trs({0.0f, 0.46f, 0.0f}, {1.0f, 0.08f, 1.0f}), kShade(1.0f)}});
        return l;
    }();
    return lib;
}

}  // namespace

const MeshData& MeshDataOf(MeshId id) { return TheLibrary().meshes[static_cast<int>(id)]; }

const std::vector<glm::vec4>& MeshPaintOf(MeshId id) { return TheLibrary().paints[static_cast<int>(id)]; }

float MeshBoundingRadius(MeshId id) {
    switch (id) {
        case MeshId::Box: return 0.87f;       // half the diagonal of the unit cube
        case MeshId::Sphere:
        case MeshId::SphereLow: return 0.5f;
        case MeshId::CapsuleLow: return 1.12f;
        case MeshId::TreeLow: return 2.4f;
        case MeshId::Capsule:
        case MeshId::Cylinder: return 1.12f;  // radius 0.5, half height 1
        case MeshId::Plane: return 7.08f;     // 10 x 10
        case MeshId::Quad: return 0.71f;
        case MeshId::Cone: return 0.71f;
        case MeshId::Disc: return 0.5f;
        case MeshId::Tree: return 2.4f;       // from the root up to the top of the crown
        case MeshId::Door:
        case MeshId::GateFrame: return 0.87f;
        case MeshId::Count: break;
    }
    return 1.0f;
}

MeshRef ClassifyMesh(std::string_view name) {
    static constexpr std::pair<std::string_view, MeshRef> kNames[] = {
        {"box", {MeshKind::Primitive, MeshId::Box}},
        {"sphere", {MeshKind::Primitive, MeshId::Sphere}},
        {"capsule", {MeshKind::Primitive, MeshId::Capsule}},
        {"cylinder", {MeshKind::Primitive, MeshId::Cylinder}},
        {"plane", {MeshKind::Primitive, MeshId::Plane}},
        {"quad", {MeshKind::Primitive, MeshId::Quad}},
        {"cone", {MeshKind::Primitive, MeshId::Cone}},
        {"character", {MeshKind::Character, MeshId::Capsule}},
        {"enemy", {MeshKind::Enemy, MeshId::Capsule}},
        {"gate", {MeshKind::Gate, MeshId::Box}},
        {"door", {MeshKind::Door, MeshId::Box}},
        {"tree", {MeshKind::Tree, MeshId::Cone}},
    };
    for (const auto& [n, ref] : kNames)
        if (n == name) return ref;
    return {MeshKind::Unknown, MeshId::Box};
}

MeshId CoarseMesh(MeshId mesh) {
    switch (mesh) {
        case MeshId::Sphere: return MeshId::SphereLow;
        case MeshId::Capsule: return MeshId::CapsuleLow;
        case MeshId::Tree: return MeshId::TreeLow;
        default: return mesh;
    }
}

MeshId PrimitiveFor(MeshId primitive, const Color& emission, bool far) {
    if (far || std::max({emission.r, emission.g, emission.b}) >= 0.5f) return CoarseMesh(primitive);
    return primitive;
}

std::span<const MeshPart> StaticParts(MeshKind kind) {
    switch (kind) {
        case MeshKind::Gate: return kGate;
        case MeshKind::Door: return kDoor;
        case MeshKind::Tree: return kTree;
        default: return {};
    }
}

void ResolvePartColour(const PartColour& part, const std::vector<Material>& materials, Color& colour,
                       Color& emission) {
    static const Material kWhite{};
    const Material& first = materials.empty() ? kWhite : materials.front();
    emission = part.glows ? first.emission : Color{0, 0, 0, 1};
    if (part.fixed) {
        colour = part.fixedColour;
        return;
    }
    if (part.slot > 0 && part.slot < static_cast<int>(materials.size())) {
        colour = materials[part.slot].color;
        emission = part.glows ? materials[part.slot].emission : Color{0, 0, 0, 1};
        return;
    }
    const Color& c = first.color;
    auto channel = [&](float v) { return std::clamp(v * part.shade * (1.0f - part.whiten) + part.whiten, 0.0f, 1.0f); };
    colour = {channel(c.r), channel(c.g), channel(c.b), c.a * part.alpha};
}

}  // namespace platform::sdl

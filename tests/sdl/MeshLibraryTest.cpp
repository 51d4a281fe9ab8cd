// The renderer's meshes: names, valid outward-facing triangles, paints, culling radii, and how a part of
// a composite takes its colour.
#include <gtest/gtest.h>

#include "platform/sdl/MeshLibrary.h"

namespace platform::sdl {
namespace {

TEST(MeshLibraryTest, ClassifiesTheNamesTheContentUses) {
    const struct {
        const char* name;
        MeshKind kind;
        MeshId primitive;
    } cases[] = {
        {"box", MeshKind::Primitive, MeshId::Box},        {"sphere", MeshKind::Primitive, MeshId::Sphere},
        {"capsule", MeshKind::Primitive, MeshId::Capsule}, {"cylinder", MeshKind::Primitive, MeshId::Cylinder},
        {"plane", MeshKind::Primitive, MeshId::Plane},    {"quad", MeshKind::Primitive, MeshId::Quad},
        {"cone", MeshKind::Primitive, MeshId::Cone},      {"character", MeshKind::Character, MeshId::Capsule},
        {"enemy", MeshKind::Enemy, MeshId::Capsule},      {"gate", MeshKind::Gate, MeshId::Box},
        {"door", MeshKind::Door, MeshId::Box},            {"tree", MeshKind::Tree, MeshId::Cone},
        {"Box", MeshKind::Unknown, MeshId::Box},          {"", MeshKind::Unknown, MeshId::Box},
    };
    for (const auto& c : cases) {
        const MeshRef r = ClassifyMesh(c.name);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        if (c.kind == MeshKind::Primitive) {
            EXPECT_EQ(r.primitive, c.primitive) << c.name;
        }
    }
}

// Every triangle must face the way its vertex normals point (the GL pass culls the other side), and
// every vertex must lie inside the radius used for culling.
TEST(MeshLibraryTest, EveryMeshHasOutwardTrianglesInsideItsBounds) {
    for (int i = 0; i < kMeshCount; ++i) {
        const MeshId id = static_cast<MeshId>(i);
        const MeshData& m = MeshDataOf(id);
        SCOPED_TRACE("mesh " + std::to_string(i));
        ASSERT_FALSE(m.positions.empty());
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(MeshPaintOf(id).size(), m.positions.size());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        const float radius = MeshBoundingRadius(id);
        for (const glm::vec3& p : m.positions) EXPECT_LE(glm::length(p), radius + 1e-4f);
        int inward = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            ASSERT_LT(std::max({a, b, c}), m.positions.size());
            const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            const glm::vec3 vn = m.normals[a] + m.normals[b] + m.normals[c];
            if (glm::dot(n, vn) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshLibraryTest, CoarseCutsKeepTheShapeWithFewerTriangles) {
    for (MeshId fine : {MeshId::Sphere, MeshId::Capsule, MeshId::Tree}) {
        const MeshId coarse = CoarseMesh(fine);
        ASSERT_NE(coarse, fine);
        EXPECT_LT(MeshDataOf(coarse).indices.size(), MeshDataOf(fine).indices.size());
        auto extent = [](const MeshData& m) {
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const glm::vec3& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
            return hi - lo;
        };
        const glm::vec3 a = extent(MeshDataOf(fine)), b = extent(MeshDataOf(coarse));
        EXPECT_NEAR(a.y, b.y, 0.02f);
        EXPECT_NEAR(a.x, b.x, 0.15f * a.x);
    }
    EXPECT_EQ(CoarseMesh(MeshId::Box), MeshId::Box);
    EXPECT_EQ(PrimitiveFor(MeshId::Sphere, {0, 0, 0, 1}), MeshId::Sphere);
    EXPECT_EQ(PrimitiveFor(MeshId::Sphere, {0.8f, 0.7f, 0.2f, 1}), MeshId::SphereLow) << "a glowing bullet";
    EXPECT_EQ(PrimitiveFor(MeshId::Sphere, {0, 0, 0, 1}, true), MeshId::SphereLow) << "far away";
    EXPECT_EQ(PrimitiveFor(MeshId::Box, {1, 1, 1, 1}, true), MeshId::Box);
}

TEST(MeshLibraryTest, CompositesDrawTheirMergedMeshesAndAPanel) {
    ASSERT_EQ(StaticParts(MeshKind::Tree).size(), 1u);
    EXPECT_EQ(StaticParts(MeshKind::Tree)[0].mesh, MeshId::Tree);
    EXPECT_EQ(StaticParts(MeshKind::Door)[0].mesh, MeshId::Door);
    ASSERT_EQ(StaticParts(MeshKind::Gate).size(), 2u);
    EXPECT_EQ(StaticParts(MeshKind::Gate)[0].mesh, MeshId::GateFrame);
    EXPECT_LT(StaticParts(MeshKind::Gate)[1].colour.alpha, 1.0f) << "the gate's panel is see-through";
    EXPECT_TRUE(StaticParts(MeshKind::Character).empty()) << "figures are posed, not static";
    EXPECT_TRUE(StaticParts(MeshKind::Primitive).empty());

    // The tree's trunk keeps its own brown whatever green the material gives the crown.
    int own = 0, tinted = 0;
    for (const glm::vec4& p : MeshPaintOf(MeshId::Tree)) (p.a == 0.0f ? own : tinted)++;
    EXPECT_GT(own, 0);
    EXPECT_GT(tinted, own);
    // Trees stand on their origin: nothing below the ground.
    for (const glm::vec3& p : MeshDataOf(MeshId::Tree).positions) EXPECT_GE(p.y, -1e-4f);
}

TEST(MeshLibraryTest, PartsTakeTheirColourFromTheMaterials) {
    Material green;
    green.color = {0.2f, 0.6f, 0.2f, 1.0f};
    green.emission = {0.1f, 0.2f, 0.3f, 1.0f};
    Material red;
    red.color = {1.0f, 0.0f, 0.0f, 1.0f};
    Color c, e;

    PartColour base;
    ResolvePartColour(base, {green}, c, e);
    EXPECT_EQ(c, green.color);
    EXPECT_EQ(e, green.emission);

    PartColour shaded;
    shaded.shade = 0.5f;
    shaded.alpha = 0.4f;
    ResolvePartColour(shaded, {green}, c, e);
    EXPECT_NEAR(c.g, 0.3f, 1e-6f);
    EXPECT_NEAR(c.a, 0.4f, 1e-6f);

    PartColour whitened;
    whitened.whiten = 1.0f;
    ResolvePartColour(whitened, {green}, c, e);
    EXPECT_EQ(c, (Color{1, 1, 1, 1}));

    PartColour second;
    second.slot = 1;
    second.shade = 0.1f;
    ResolvePartColour(second, {green, red}, c, e);
    EXPECT_EQ(c, red.color) << "a material for the slot wins over the shading rule";
    ResolvePartColour(second, {green}, c, e);
    EXPECT_NEAR(c.g, 0.06f, 1e-6f) << "without it the first material is shaded";

    PartColour fixed;
    fixed.fixed = true;
    fixed.fixedColour = {0.1f, 0.2f, 0.3f, 0.5f};
    fixed.glows = false;
    ResolvePartColour(fixed, {green}, c, e);
    EXPECT_EQ(c, fixed.fixedColour);
    EXPECT_EQ(e, (Color{0, 0, 0, 1}));

    ResolvePartColour(base, {}, c, e);
    EXPECT_EQ(c, (Color{1, 1, 1, 1})) << "no material: white";
}

}  // namespace
}  // namespace platform::sdl

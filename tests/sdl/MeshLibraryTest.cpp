// The renderer's meshes: names, valid outward-facing triangles, paints, culling radii, the sizes the
// content relies on, and how a part of a composite takes its colour.
#include <gtest/gtest.h>

#include "platform/sdl/MeshLibrary.h"

namespace platform::sdl {
namespace {

// Walks the renderer's mesh tables and checks each stage a mesh name passes through. ClassifyMesh
// turns a name into a MeshRef, StaticParts turns that into mesh parts with a colour rule each, and
// ResolvePartColour applies a rule to the object's materials. The geometry tests skip the names
// and read positions, normals, indices and paint by mesh id, with ExtentOf measuring the box
// around a mesh. Paint alpha carries a meaning throughout: 0 marks a vertex that keeps its own
// colour, above 0 one tinted by the material. The tests share no state, so they can run in any
// order.
struct Extent {
    // The box starts inside out, so the first vertex sets both corners. A mesh without vertices
    // would keep these values and report a size of about -2e9 on each axis.
    glm::vec3 lo{1e9f}, hi{-1e9f};
    glm::vec3 size() const { return hi - lo; }
};
Extent ExtentOf(const MeshData& m) {
    Extent e;
    // min and max work per axis, so the two corners need not be vertices of the mesh. Heights of
    // 0, 0.4 and 0.7 give lo.y = 0, hi.y = 0.7 and a height of 0.7.
    for (const glm::vec3& p : m.positions) e.lo = glm::min(e.lo, p), e.hi = glm::max(e.hi, p);
    return e;
}

TEST(MeshLibraryTest, ClassifiesTheNamesTheContentUses) {
    // The third column is compared for Primitive and Static rows alone; in the other rows it only
    // fills the field. The last four rows pin exact matching: "Box" fails on its capital, and
    // "character_" fails although it begins like a valid name.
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
        {"bush", MeshKind::Static, MeshId::Bush},         {"cactus", MeshKind::Static, MeshId::Cactus},
        {"rock", MeshKind::Static, MeshId::Rock},         {"pine_snow", MeshKind::Static, MeshId::PineSnow},
        {"snowman", MeshKind::Static, MeshId::Snowman},   {"crystal", MeshKind::Static, MeshId::Crystal},
        {"mushroom", MeshKind::Static, MeshId::Mushroom}, {"tree_dead", MeshKind::Static, MeshId::TreeDead},
        {"lava_rock", MeshKind::Static, MeshId::LavaRock}, {"mountain", MeshKind::Static, MeshId::Mountain},
        {"flag", MeshKind::Static, MeshId::Flag},         {"coin", MeshKind::Static, MeshId::Coin},
        {"giftbox", MeshKind::Static, MeshId::Giftbox},
        {"Box", MeshKind::Unknown, MeshId::Box},          {"", MeshKind::Unknown, MeshId::Box},
        {"boss", MeshKind::Unknown, MeshId::Box},         {"character_", MeshKind::Unknown, MeshId::Box},
    };
    for (const auto& c : cases) {
        const MeshRef r = ClassifyMesh(c.name);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        // A figure, gate, door, tree or unknown name is told apart by its kind, so its primitive
        // is left unchecked here.
        if (c.kind == MeshKind::Primitive || c.kind == MeshKind::Static) {
            EXPECT_EQ(r.primitive, c.primitive) << c.name;
        }
    }

    // The posed figures, each its own kind of figure.
    const struct {
        const char* name;
        MeshKind kind;
        FigureKind figure;
    } figures[] = {
        {"character", MeshKind::Character, FigureKind::Character},
        {"character_soldier", MeshKind::Character, FigureKind::Soldier},
        {"character_ninja", MeshKind::Character, FigureKind::Ninja},
        {"character_robot", MeshKind::Character, FigureKind::Robot},
        {"character_knight", MeshKind::Character, FigureKind::Knight},
        {"character_wizard", MeshKind::Character, FigureKind::Wizard},
        {"character_pirate", MeshKind::Character, FigureKind::Pirate},
        {"enemy", MeshKind::Enemy, FigureKind::Enemy},
        {"boss_ogre", MeshKind::Boss, FigureKind::Ogre},
        {"boss_golem", MeshKind::Boss, FigureKind::Golem},
        {"boss_yeti", MeshKind::Boss, FigureKind::Yeti},
        {"boss_demon", MeshKind::Boss, FigureKind::Demon},
        {"boss_lava", MeshKind::Boss, FigureKind::Lava},
        {"flyer_bee", MeshKind::Flyer, FigureKind::Bee},
        {"flyer_drone", MeshKind::Flyer, FigureKind::Drone},
        {"flyer_ghost", MeshKind::Flyer, FigureKind::Ghost},
        {"flyer_bat", MeshKind::Flyer, FigureKind::Bat},
        {"flyer_phoenix", MeshKind::Flyer, FigureKind::Phoenix},
    };
    // Seven names share MeshKind::Character and five share MeshKind::Boss, so the kind alone does
    // not identify a figure. Both fields have to match.
    for (const auto& f : figures) {
        const MeshRef r = ClassifyMesh(f.name);
        EXPECT_EQ(r.kind, f.kind) << f.name;
        EXPECT_EQ(r.figure, f.figure) << f.name;
    }
}

// Every triangle must face the way its vertex normals point (the GL pass culls the other side), and
// every vertex must lie inside the radius used for culling and inside the tighter bounds sphere.
TEST(MeshLibraryTest, EveryMeshHasOutwardTrianglesInsideItsBounds) {
    // Ids are taken to run from 0 to kMeshCount - 1 without gaps, so a mesh added inside that
    // range is checked with no change here.
    for (int i = 0; i < kMeshCount; ++i) {
        const MeshId id = static_cast<MeshId>(i);
        const MeshData& m = MeshDataOf(id);
        SCOPED_TRACE("mesh " + std::to_string(i));
        ASSERT_FALSE(m.positions.empty());
        ASSERT_EQ(m.normals.size(), m.positions.size());
        // Paint is a parallel array with one entry per vertex, looked up by the same index as the
        // position and the normal.
        ASSERT_EQ(MeshPaintOf(id).size(), m.positions.size());
        // Whole triangles only: this is what keeps the reads at t + 1 and t + 2 below within the
        // index list.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        const float radius = MeshBoundingRadius(id);
        const MeshSphere bounds = MeshBounds(id);
        for (const glm::vec3& p : m.positions) {
            // The radius is measured from the mesh's origin, while the bounds sphere below has a
            // centre of its own and can therefore fit tighter. The small margin absorbs float
            // rounding.
            EXPECT_LE(glm::length(p), radius + 1e-4f);
            EXPECT_LE(glm::length(p - bounds.centre), bounds.radius + 1e-4f);
        }
        int inward = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            // An index past the end must stop the test here, because the next lines use it to read
            // positions and normals.
            ASSERT_LT(std::max({a, b, c}), m.positions.size());
            // The winding gives the face direction. With a = (0,0,0), b = (1,0,0) and c = (0,1,0)
            // the cross product is (0,0,1); vertex normals of (0,0,1) sum to (0,0,3), the dot
            // product is 3 and the triangle counts as outward. Swapping b and c would give -3.
            const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            const glm::vec3 vn = m.normals[a] + m.normals[b] + m.normals[c];
            // Zero is counted too, so a triangle with no area fails along with one that is wound
            // the wrong way.
            if (glm::dot(n, vn) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshLibraryTest, CoarseCutsKeepTheShapeWithFewerTriangles) {
    for (MeshId fine : {MeshId::Sphere, MeshId::Capsule, MeshId::Tree, MeshId::Bush, MeshId::Cactus, MeshId::PineSnow,
                        MeshId::Snowman, MeshId::Mushroom, MeshId::Coin}) {
        SCOPED_TRACE("mesh " + std::to_string(static_cast<int>(fine)));
        const MeshId coarse = CoarseMesh(fine);
        // CoarseMesh answers with its own argument when a mesh has no coarse cut, so equality here
        // would mean the pair below compares a mesh with itself.
        ASSERT_NE(coarse, fine);
        EXPECT_LT(MeshDataOf(coarse).indices.size(), MeshDataOf(fine).indices.size());
        const glm::vec3 a = ExtentOf(MeshDataOf(fine)).size(), b = ExtentOf(MeshDataOf(coarse)).size();
        // The height may differ by 4 percent, but never by less than 0.04 units: 0.1 for a mesh
        // 2.5 high, 0.04 for one 0.5 high. The width gets 15 percent, as a round shape with fewer
        // sides can span less across.
        EXPECT_NEAR(a.y, b.y, 0.04f * std::max(a.y, 1.0f));
        EXPECT_NEAR(a.x, b.x, 0.15f * a.x);
        // Painted alike, so a far one keeps its colours.
        int ownFine = 0, ownCoarse = 0;
        for (const glm::vec4& p : MeshPaintOf(fine)) ownFine += p.a == 0.0f;
        for (const glm::vec4& p : MeshPaintOf(coarse)) ownCoarse += p.a == 0.0f;
        // Only the presence of own-coloured vertices is compared. Their numbers differ between the
        // two cuts because the vertex counts do.
        EXPECT_EQ(ownFine > 0, ownCoarse > 0);
    }
    EXPECT_EQ(CoarseMesh(MeshId::Box), MeshId::Box);
    EXPECT_EQ(CoarseMesh(MeshId::Rock), MeshId::Rock) << "faceted stones are coarse already";
    // The second argument is the emission. Black with alpha 1 counts as no glow, so it is the
    // colour channels that decide and not the alpha.
    EXPECT_EQ(PrimitiveFor(MeshId::Sphere, {0, 0, 0, 1}), MeshId::Sphere);
    EXPECT_EQ(PrimitiveFor(MeshId::Sphere, {0.8f, 0.7f, 0.2f, 1}), MeshId::SphereLow) << "a glowing bullet";
    EXPECT_EQ(PrimitiveFor(MeshId::Sphere, {0, 0, 0, 1}, true), MeshId::SphereLow) << "far away";
    // Glowing and far away at once, yet still a box, since there is no coarser one to switch to.
    EXPECT_EQ(PrimitiveFor(MeshId::Box, {1, 1, 1, 1}, true), MeshId::Box);
}

TEST(MeshLibraryTest, CompositesDrawTheirMergedMeshesAndAPanel) {
    const auto parts = [](const char* name) { return StaticParts(ClassifyMesh(name)); };
    ASSERT_EQ(parts("tree").size(), 1u);
    EXPECT_EQ(parts("tree")[0].mesh, MeshId::Tree);
    EXPECT_EQ(parts("door")[0].mesh, MeshId::Door);
    ASSERT_EQ(parts("gate").size(), 2u);
    EXPECT_EQ(parts("gate")[0].mesh, MeshId::GateFrame);
    // Alpha below 1 is what sends the panel to the see-through batches. Reading index 1 relies on
    // the size asserted above.
    EXPECT_LT(parts("gate")[1].colour.alpha, 1.0f) << "the gate's panel is see-through";
    EXPECT_TRUE(parts("character").empty()) << "figures are posed, not static";
    EXPECT_TRUE(parts("box").empty());
    for (const char* name : {"bush", "cactus", "rock", "pine_snow", "snowman", "crystal", "mushroom", "tree_dead",
                             "lava_rock", "mountain", "flag", "coin", "giftbox"}) {
        ASSERT_FALSE(parts(name).empty()) << name;
        // The first part is the mesh the name classifies to; extra parts such as a ribbon or a
        // snow cap follow it.
        EXPECT_EQ(parts(name)[0].mesh, ClassifyMesh(name).primitive) << name;
    }

    // The tree's trunk keeps its own brown whatever green the material gives the crown.
    int own = 0, tinted = 0;
    // The conditional picks one of the two counters and the increment applies to that one.
    // Vertices are counted here, not surface area.
    for (const glm::vec4& p : MeshPaintOf(MeshId::Tree)) (p.a == 0.0f ? own : tinted)++;
    EXPECT_GT(own, 0);
    EXPECT_GT(tinted, own);
    // Trees stand on their origin: nothing below the ground.
    for (const glm::vec3& p : MeshDataOf(MeshId::Tree).positions) EXPECT_GE(p.y, -1e-4f);
}

// The sizes the scene content is written against: the scenery about tree size and standing on its
// origin, the mountain 1 by 0.7 to be scaled up, the coin upright and 1 across, the gift box in the unit box.
TEST(MeshLibraryTest, CompositesHaveTheSizesTheContentIsWrittenFor) {
    const struct {
        MeshId mesh;
        float minHeight, maxHeight, maxWidth;
    } scenery[] = {
        {MeshId::Bush, 0.9f, 1.5f, 2.2f},     {MeshId::Cactus, 2.0f, 3.0f, 1.8f},
        {MeshId::Rock, 1.2f, 1.7f, 2.6f},     {MeshId::PineSnow, 2.0f, 3.0f, 1.8f},
        {MeshId::Snowman, 2.0f, 3.0f, 2.0f},  {MeshId::Crystal, 2.0f, 3.0f, 2.2f},
        {MeshId::Mushroom, 2.0f, 3.0f, 2.4f}, {MeshId::TreeDead, 2.0f, 3.0f, 2.2f},
        {MeshId::LavaRock, 1.0f, 2.0f, 2.6f}, {MeshId::Flag, 2.8f, 3.3f, 1.4f},
    };
    // The height limits apply to the top above the origin, not to the full extent. A bush whose
    // top is at 1.2 passes its 0.9 to 1.5 range even if its base sinks 0.1 below the ground.
    for (const auto& s : scenery) {
        SCOPED_TRACE("mesh " + std::to_string(static_cast<int>(s.mesh)));
        const Extent e = ExtentOf(MeshDataOf(s.mesh));
        EXPECT_GE(e.hi.y, s.minHeight);
        EXPECT_LE(e.hi.y, s.maxHeight);
        EXPECT_NEAR(e.lo.y, 0.0f, 0.25f) << "standing on the origin";
        // The wider of the two ground axes is limited, so the mesh keeps within its width
        // whichever of them faces the road.
        EXPECT_LE(std::max(e.size().x, e.size().z), s.maxWidth);
        // The main part takes the material: most of the surface is tinted.
        int tinted = 0;
        for (const glm::vec4& p : MeshPaintOf(s.mesh)) tinted += p.a > 0.0f;
        EXPECT_GT(tinted, 0);
    }

    const Extent mountain = ExtentOf(MeshDataOf(MeshId::Mountain));
    EXPECT_LE(mountain.size().x, 1.0f + 1e-4f);
    EXPECT_NEAR(mountain.hi.y, 0.7f, 0.02f);
    EXPECT_NEAR(mountain.lo.y, 0.0f, 1e-4f);
    const Extent cap = ExtentOf(MeshDataOf(MeshId::MountainCap));
    // 0.35 is half of the mountain's 0.7, so the whole cap lies in the upper half.
    EXPECT_GT(cap.lo.y, 0.35f) << "the cap is near the top";

    const Extent coin = ExtentOf(MeshDataOf(MeshId::Coin));
    EXPECT_NEAR(coin.size().x, 1.0f, 0.02f);
    EXPECT_NEAR(coin.size().y, 1.0f, 0.02f);
    EXPECT_LT(coin.size().z, 0.2f) << "thin, its faces toward -Z and +Z";
    // The lowest and highest points cancel out when the mesh is centred: -0.5 and 0.5 add up to 0.
    EXPECT_NEAR(coin.lo.y + coin.hi.y, 0.0f, 0.02f) << "centred, to spin about its own axis";

    // The ribbon is held to the same limits as the box, since both are parts of one object and
    // content places them together.
    for (MeshId id : {MeshId::Giftbox, MeshId::GiftRibbon}) {
        const Extent g = ExtentOf(MeshDataOf(id));
        EXPECT_GE(g.lo.y, -1e-4f);
        EXPECT_LE(g.hi.y, 1.0f + 1e-4f);
        // The larger reach to either side is limited to 0.5, so the box is centred in x and z
        // while in y it rests on the origin and rises to 1.
        EXPECT_LE(std::max(std::abs(g.lo.x), g.hi.x), 0.5f + 1e-4f);
        EXPECT_LE(std::max(std::abs(g.lo.z), g.hi.z), 0.5f + 1e-4f);
    }
}

TEST(MeshLibraryTest, SecondPartsTakeTheSecondMaterialOrAPaleShade) {
    Material red;
    red.color = {0.9f, 0.1f, 0.1f, 1.0f};
    Material gold;
    gold.color = {1.0f, 0.8f, 0.2f, 1.0f};
    // Outputs of every call below: c receives the colour and e the emission. Each call overwrites
    // them, so they are checked before the next one.
    Color c, e;
    // The span is used after the temporary MeshRef is gone, so the parts have to live in storage
    // that outlasts it.
    const std::span<const MeshPart> gift = StaticParts(ClassifyMesh("giftbox"));
    ASSERT_EQ(gift.size(), 2u);
    EXPECT_EQ(gift[1].mesh, MeshId::GiftRibbon);
    // One material in the list means slot 1 is empty, which brings the part's fallback colour into
    // play.
    ResolvePartColour(gift[1].colour, {red}, c, e);
    EXPECT_EQ(c, (Color{1, 1, 1, 1})) << "a white ribbon by default";
    ResolvePartColour(gift[1].colour, {red, gold}, c, e);
    EXPECT_EQ(c, gold.color);
    ResolvePartColour(gift[0].colour, {red, gold}, c, e);
    EXPECT_EQ(c, red.color) << "the box itself";

    const std::span<const MeshPart> mountain = StaticParts(ClassifyMesh("mountain"));
    ASSERT_EQ(mountain.size(), 2u);
    EXPECT_EQ(mountain[1].mesh, MeshId::MountainCap);
    ResolvePartColour(mountain[1].colour, {red}, c, e);
    // Green is the telling channel: the material has 0.1 there, so the cap must exceed 0.4,
    // whereas its red is already at 0.9 and could hardly rise.
    EXPECT_GT(c.g, red.color.g + 0.3f) << "a paler shade of the mountain";
    ResolvePartColour(mountain[1].colour, {red, gold}, c, e);
    EXPECT_EQ(c, gold.color);
}

TEST(MeshLibraryTest, PartsTakeTheirColourFromTheMaterials) {
    Material green;
    green.color = {0.2f, 0.6f, 0.2f, 1.0f};
    green.emission = {0.1f, 0.2f, 0.3f, 1.0f};
    Material red;
    red.color = {1.0f, 0.0f, 0.0f, 1.0f};
    Color c, e;

    // An untouched rule passes the first material's colour and emission through unchanged.
    PartColour base;
    ResolvePartColour(base, {green}, c, e);
    EXPECT_EQ(c, green.color);
    EXPECT_EQ(e, green.emission);

    PartColour shaded;
    shaded.shade = 0.5f;
    shaded.alpha = 0.4f;
    ResolvePartColour(shaded, {green}, c, e);
    // The shade multiplies the colour: 0.6 * 0.5 = 0.3. It leaves alpha alone, which here comes
    // from the part's 0.4 and the material's 1.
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
    // With a material in slot 1, the 0.1 shade is not applied and red arrives at full strength.
    EXPECT_EQ(c, red.color) << "a material for the slot wins over the shading rule";
    ResolvePartColour(second, {green}, c, e);
    // With slot 1 empty the rule falls back to green: 0.6 * 0.1 = 0.06.
    EXPECT_NEAR(c.g, 0.06f, 1e-6f) << "without it the first material is shaded";

    PartColour fixed;
    fixed.fixed = true;
    fixed.fixedColour = {0.1f, 0.2f, 0.3f, 0.5f};
    fixed.glows = false;
    ResolvePartColour(fixed, {green}, c, e);
    EXPECT_EQ(c, fixed.fixedColour);
    // With glows off, the material's emission of (0.1, 0.2, 0.3) does not leak into a fixed part.
    EXPECT_EQ(e, (Color{0, 0, 0, 1}));

    // A fixed colour that glows by itself (lava, eyes) keeps its glow whatever the material's.
    fixed.emission = {0.5f, 0.2f, 0.0f, 1.0f};
    // glows is still false here: it shuts out the material's emission, not the part's own.
    ResolvePartColour(fixed, {green}, c, e);
    EXPECT_EQ(e, fixed.emission);
    // An empty material list is valid input, and a fixed part needs nothing from it.
    ResolvePartColour(fixed, {}, c, e);
    EXPECT_EQ(e, fixed.emission);

    ResolvePartColour(base, {}, c, e);
    EXPECT_EQ(c, (Color{1, 1, 1, 1})) << "no material: white";
}

}  // namespace
}  // namespace platform::sdl

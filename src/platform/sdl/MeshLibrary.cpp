/*
 * Holds the table of drawable meshes and the rules for choosing and colouring them. The first
 * lookup that needs the table builds it all, bounding spheres included, and later ones only read
 * it. A content name goes through ClassifyMesh to a MeshRef, StaticParts turns that into a list of
 * parts for rigid composites, and ResolvePartColour gives each part its colour from the object's
 * materials. CoarseMesh and PrimitiveFor swap in a lighter mesh where detail would not show.
 */
#include "platform/sdl/MeshLibrary.h"

#include <algorithm>
#include <array>

#include "platform/sdl/MeshBuild.h"

namespace platform::sdl {
namespace {

using namespace meshbuild;

// The engine's 10 x 10 plane facing +Y as two triangles: flat shading needs no grid.
MeshData BuildPlane() {
    // The corner order makes the first triangle's edges (0, 0, 10) and (10, 0, 10), whose cross
    // product is (0, 100, 0), so it faces up. The uvs run from 0 at -5 to 1 at 5.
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

// Fills only the fields that concern material colours, so the part is never a fixed colour and
// keeps the default of taking the material's emission.
PartColour Base(float shade = 1.0f, float whiten = 0.0f, float alpha = 1.0f, int slot = 0) {
    PartColour c;
    c.slot = slot;
    c.shade = shade;
    c.whiten = whiten;
    c.alpha = alpha;
    return c;
}

// The arrays are indexed by MeshId. bounds may be centred on the mesh, while radius is measured
// from the origin.
struct Library {
    MeshSet set;
    std::array<MeshSphere, kMeshCount> bounds;
    std::array<float, kMeshCount> radius{};
};

const Library& TheLibrary() {
    // A local static is initialised once even if several threads arrive together, and it lives
    // until the program ends, so references into it can be kept.
    static const Library lib = [] {
        Library l;
        MeshSet& s = l.set;
        // Order matters here: the composites further down read Box and Cone from the set, so the
        // primitives must be stored before them.
        s.Set(MeshId::Box, *FindPrimitiveMesh("box"));
        s.Set(MeshId::Sphere, BuildSphere(5, 8));
        s.Set(MeshId::SphereLow, BuildSphere(3, 9));
        s.Set(MeshId::Capsule, BuildCapsule(2, 8));
        s.Set(MeshId::CapsuleLow, BuildCapsule(1, 6));
        s.Set(MeshId::Cylinder, *FindPrimitiveMesh("cylinder"));
        s.Set(MeshId::Plane, BuildPlane());
        s.Set(MeshId::Quad, *FindPrimitiveMesh("quad"));
        s.Set(MeshId::Cone, BuildCone(12));
        s.Set(MeshId::Disc, BuildDisc(12));
        s.Set(MeshId::Drum, BuildDrum(8));
        s.Set(MeshId::Dome, BuildDome(2, 10));
        // A trunk and two stacked cones of foliage, standing on the object's origin.
        const MeshData trunk = BuildDrum(7), trunkLow = BuildDrum(3), coneLow = BuildCone(5);
        // The pointers lead to the local meshes above and to the set, so each list must be merged
        // before this function returns. The trunk spans y 0 to 0.7, the lower cone 0.6 to 1.9 and
        // the upper one 1.35 to 2.35, and these overlaps leave no gaps.
        auto tree = [&](bool coarse) {
            const MeshData* cone = coarse ? &coneLow : &s.Of(MeshId::Cone);
            return std::vector<BuildPart>{
                {coarse ? &trunkLow : &trunk, Trs({0.0f, 0.35f, 0.0f}, {0.22f, 0.35f, 0.22f}), Own(0x7a5230)},
                {cone, Trs({0.0f, 1.25f, 0.0f}, {1.3f, 1.3f, 1.3f}), Shade(1.0f)},
                {cone, Trs({0.0f, 1.85f, 0.0f}, {0.95f, 1.0f, 0.95f}), Shade(1.15f)}};
        };
        s.SetMerged(MeshId::Tree, tree(false));
        s.SetMerged(MeshId::TreeLow, tree(true));
        // The braces are 1.2 deep against the panel's 1, so they stand out 0.1 on both faces
        // instead of flickering in the same plane.
        const MeshData& box = s.Of(MeshId::Box);
        // A solid panel with two darker braces across it.
        s.SetMerged(MeshId::Door, {{&box, glm::mat4(1.0f), Shade(1.0f)},
                                   {&box, Trs({0.0f, 0.28f, 0.0f}, {0.94f, 0.07f, 1.2f}), Shade(0.72f)},
                                   {&box, Trs({0.0f, -0.28f, 0.0f}, {0.94f, 0.07f, 1.2f}), Shade(0.72f)}});
        // Posts centred at 0.46 and 0.08 wide end exactly at 0.5, which keeps the frame within the
        // unit box.
        s.SetMerged(MeshId::GateFrame, {{&box, Trs({-0.46f, 0.0f, 0.0f}, {0.08f, 1.0f, 1.0f}), Shade(1.0f)},
                                        {&box, Trs({0.46f, 0.0f, 0.0f}, {0.08f, 1.0f, 1.0f}), Shade(1.0f)},
                                        {&box, Trs({0.0f, 0.46f, 0.0f}, {1.0f, 0.08f, 1.0f}), Shade(1.0f)}});
        // Comes before the loop below so that the scenery gets its bounds too.
        BuildSceneryMeshes(s);

        for (int i = 0; i < kMeshCount; ++i) {
            const MeshData& m = s.meshes[i];
            glm::vec3 lo(0.0f), hi(0.0f);
            // Starting from a real vertex keeps the origin from stretching the box of a mesh that
            // lies away from it. An empty mesh keeps a zero sphere.
            if (!m.positions.empty()) lo = hi = m.positions.front();
            for (const glm::vec3& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
            // For the tree, the box's centre at y 1.175 gives a radius of about 1.18, against 2.35
            // from the origin.
            MeshSphere b{(lo + hi) * 0.5f, 0.0f};
            float r = 0.0f;
            for (const glm::vec3& p : m.positions) {
                b.radius = std::max(b.radius, glm::length(p - b.centre));
                r = std::max(r, glm::length(p));
            }
            // Whichever sphere is smaller: a box's centre or the origin.
            l.bounds[i] = b.radius <= r ? b : MeshSphere{glm::vec3(0.0f), r};
            l.radius[i] = r;
        }
        return l;
    }();
    return lib;
}

// Gate: two posts and a top bar round a see-through panel, inside the unit box the object scales.
const std::array<MeshPart, 2> kGate = {{
    {MeshId::GateFrame, glm::mat4(1.0f), Base()},
    {MeshId::Box, Trs({0.0f, -0.04f, 0.0f}, {0.84f, 0.84f, 0.35f}), Base(1.0f, 0.35f, 0.45f, 1)},
}};
// The ribbon is materials[1] when there is one, else white.
const std::array<MeshPart, 2> kGiftbox = {{
    {MeshId::Giftbox, glm::mat4(1.0f), Base()},
    {MeshId::GiftRibbon, glm::mat4(1.0f), Base(1.0f, 1.0f, 1.0f, 1)},
}};
// The cap is materials[1] when there is one (snow), else a paler shade of the mountain.
const std::array<MeshPart, 2> kMountain = {{
    {MeshId::Mountain, glm::mat4(1.0f), Base()},
    {MeshId::MountainCap, glm::mat4(1.0f), Base(1.0f, 0.55f, 1.0f, 1)},
}};

// The single-part composites: their merged mesh with the first material.
const std::array<MeshPart, 1>& SinglePart(MeshId id) {
    // One entry for every id, kept for the whole run, because StaticParts hands out views of these
    // arrays rather than copies.
    static const std::array<std::array<MeshPart, 1>, kMeshCount> parts = [] {
        std::array<std::array<MeshPart, 1>, kMeshCount> p;
        for (int i = 0; i < kMeshCount; ++i) p[i] = {{{static_cast<MeshId>(i), glm::mat4(1.0f), Base()}}};
        return p;
    }();
    return parts[static_cast<int>(id)];
}

}  // namespace

// Valid for ids below Count, which is itself one past the end of the arrays.
const MeshData& MeshDataOf(MeshId id) { return TheLibrary().set.meshes[static_cast<int>(id)]; }

// Set and SetMerged store paints together with the vertices, so entry v belongs to vertex v of
// MeshDataOf.
const std::vector<glm::vec4>& MeshPaintOf(MeshId id) { return TheLibrary().set.paints[static_cast<int>(id)]; }

MeshSphere MeshBounds(MeshId id) { return TheLibrary().bounds[static_cast<int>(id)]; }

// The listed values are rounded up from the exact ones, as 0.866 to 0.87 for the box, because a
// radius that is too small would cull things still in view. They do not follow the geometry: if
// one of these meshes grows, raise its number too.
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
        default: break;
    }
    // Ids without a listed value use the radius measured from their vertices.
    return TheLibrary().radius[static_cast<int>(id)];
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
        {"character", {MeshKind::Character, MeshId::Capsule, FigureKind::Character}},
        {"character_soldier", {MeshKind::Character, MeshId::Capsule, FigureKind::Soldier}},
        {"character_ninja", {MeshKind::Character, MeshId::Capsule, FigureKind::Ninja}},
        {"character_robot", {MeshKind::Character, MeshId::Capsule, FigureKind::Robot}},
        {"character_knight", {MeshKind::Character, MeshId::Capsule, FigureKind::Knight}},
        {"character_wizard", {MeshKind::Character, MeshId::Capsule, FigureKind::Wizard}},
        {"character_pirate", {MeshKind::Character, MeshId::Capsule, FigureKind::Pirate}},
        {"enemy", {MeshKind::Enemy, MeshId::Capsule, FigureKind::Enemy}},
        {"boss_ogre", {MeshKind::Boss, MeshId::Capsule, FigureKind::Ogre}},
        {"boss_golem", {MeshKind::Boss, MeshId::Capsule, FigureKind::Golem}},
        {"boss_yeti", {MeshKind::Boss, MeshId::Capsule, FigureKind::Yeti}},
        {"boss_demon", {MeshKind::Boss, MeshId::Capsule, FigureKind::Demon}},
        {"boss_lava", {MeshKind::Boss, MeshId::Capsule, FigureKind::Lava}},
        {"flyer_bee", {MeshKind::Flyer, MeshId::Sphere, FigureKind::Bee}},
        {"flyer_drone", {MeshKind::Flyer, MeshId::Sphere, FigureKind::Drone}},
        {"flyer_ghost", {MeshKind::Flyer, MeshId::Sphere, FigureKind::Ghost}},
        {"flyer_bat", {MeshKind::Flyer, MeshId::Sphere, FigureKind::Bat}},
        {"flyer_phoenix", {MeshKind::Flyer, MeshId::Sphere, FigureKind::Phoenix}},
        {"gate", {MeshKind::Gate, MeshId::Box}},
        {"door", {MeshKind::Door, MeshId::Box}},
        {"tree", {MeshKind::Tree, MeshId::Cone}},
        {"bush", {MeshKind::Static, MeshId::Bush}},
        {"cactus", {MeshKind::Static, MeshId::Cactus}},
        {"rock", {MeshKind::Static, MeshId::Rock}},
        {"pine_snow", {MeshKind::Static, MeshId::PineSnow}},
        {"snowman", {MeshKind::Static, MeshId::Snowman}},
        {"crystal", {MeshKind::Static, MeshId::Crystal}},
        {"mushroom", {MeshKind::Static, MeshId::Mushroom}},
        {"tree_dead", {MeshKind::Static, MeshId::TreeDead}},
        {"lava_rock", {MeshKind::Static, MeshId::LavaRock}},
        {"mountain", {MeshKind::Static, MeshId::Mountain}},
        {"flag", {MeshKind::Static, MeshId::Flag}},
        {"coin", {MeshKind::Static, MeshId::Coin}},
        {"giftbox", {MeshKind::Static, MeshId::Giftbox}},
    };
    // The match is exact and case-sensitive, and an empty name ends up as Unknown like any other
    // that is not listed.
    for (const auto& [n, ref] : kNames)
        if (n == name) return ref;
    return {MeshKind::Unknown, MeshId::Box};
}

// Coarse ids map to themselves, so applying this twice does no harm. A new coarse mesh is reached
// only once it has a case here.
MeshId CoarseMesh(MeshId mesh) {
    switch (mesh) {
        case MeshId::Sphere: return MeshId::SphereLow;
        case MeshId::Capsule: return MeshId::CapsuleLow;
        case MeshId::Tree: return MeshId::TreeLow;
        case MeshId::Bush: return MeshId::BushLow;
        case MeshId::Cactus: return MeshId::CactusLow;
        case MeshId::PineSnow: return MeshId::PineSnowLow;
        case MeshId::Snowman: return MeshId::SnowmanLow;
        case MeshId::Mushroom: return MeshId::MushroomLow;
        case MeshId::Coin: return MeshId::CoinLow;
        default: return mesh;
    }
}

// The strongest channel decides, not the sum: emission (0.5, 0, 0) takes the coarse cut, while
// (0.4, 0.4, 0.4) does not.
MeshId PrimitiveFor(MeshId primitive, const Color& emission, bool far) {
    if (far || std::max({emission.r, emission.g, emission.b}) >= 0.5f) return CoarseMesh(primitive);
    return primitive;
}

// The returned span points at static storage and stays valid. The parts name the full-detail
// meshes, so a distant object still needs CoarseMesh applied to each.
std::span<const MeshPart> StaticParts(const MeshRef& ref) {
    switch (ref.kind) {
        case MeshKind::Gate: return kGate;
        case MeshKind::Door: return SinglePart(MeshId::Door);
        case MeshKind::Tree: return SinglePart(MeshId::Tree);
        case MeshKind::Static:
            if (ref.primitive == MeshId::Giftbox) return kGiftbox;
            if (ref.primitive == MeshId::Mountain) return kMountain;
            return SinglePart(ref.primitive);
        default: return {};
    }
}

// Three cases are tried in order: a fixed colour, then the part's own material slot, then the
// first material adjusted by shade, whiten and alpha.
void ResolvePartColour(const PartColour& part, const std::vector<Material>& materials, Color& colour,
                       Color& emission) {
    static const Material kWhite{};
    const Material& first = materials.empty() ? kWhite : materials.front();
    // This stands for the first-material case and for a fixed colour that glows; the other cases
    // overwrite it.
    emission = part.glows ? first.emission : Color{0, 0, 0, 1};
    if (part.fixed) {
        colour = part.fixedColour;
        if (!part.glows) emission = part.emission;
        return;
    }
    // Slot 0 is left out on purpose, so that its shade and whiten still apply below. A slot past
    // the end of the list also falls through, which is how a gate with one material gets its paler
    // panel.
    if (part.slot > 0 && part.slot < static_cast<int>(materials.size())) {
        colour = materials[part.slot].color;
        emission = part.glows ? materials[part.slot].emission : Color{0, 0, 0, 1};
        return;
    }
    const Color& c = first.color;
    // Shades first, then blends toward white: 0.4 with shade 1 and whiten 0.35 gives 0.26 + 0.35 =
    // 0.61. A whiten of 1 gives pure white whatever the material, and the clamp catches shades
    // above 1.
    auto channel = [&](float v) { return std::clamp(v * part.shade * (1.0f - part.whiten) + part.whiten, 0.0f, 1.0f); };
    colour = {channel(c.r), channel(c.g), channel(c.b), c.a * part.alpha};
}

}  // namespace platform::sdl

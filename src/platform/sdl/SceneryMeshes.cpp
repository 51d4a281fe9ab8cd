// The merged composites of the themes' scenery, the pickups and the props. Each stands on its object's
// origin (the coin is centred) and faces -Z, toward the camera that follows the squad. Main parts take the
// instance colour in a few shades; details have colours of their own. The coarse cuts keep the outline
// with the lighter primitives.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/sdl/MeshBuild.h"

namespace platform::sdl::meshbuild {
namespace {

// The lighter cuts a composite is built from.
struct Sources {
    const MeshData* sphere;
    const MeshData* small;  // a lighter sphere for berries, buttons and spots
    const MeshData* capsule;
    const MeshData* cone;
    const MeshData* drum;
    const MeshData* box;
    const MeshData* dome;
};

// A pebble: a coarse sphere pushed in and out and cut into flat facets.
MeshData Stone(uint32_t seed) { return Faceted(Jittered(BuildSphere(3, 7), glm::vec3(0.0f), 0.18f, seed)); }

// Profile turned with a radius that wobbles with the angle, the same wobble for every height, so two
// profiles with one wobble nest (a mountain and its cap).
MeshData WobblyRevolve(const std::vector<ProfilePoint>& profile, uint32_t segments, const std::vector<float>& wobble) {
    MeshData m = Revolve(profile, segments);
    const uint32_t row = segments + 1;
    for (size_t r = 0; r < profile.size(); ++r)
        for (uint32_t s = 0; s <= segments; ++s) {
            glm::vec3& p = m.positions[r * row + s];
            const float k = wobble[s % segments];
            p.x *= k;
            p.z *= k;
        }
    return Faceted(m);
}

std::vector<BuildPart> Bush(const Sources& s) {
    return {
        {s.sphere, Trs({0.0f, 0.62f, 0.05f}, {1.35f, 1.15f, 1.3f}), Shade(1.0f)},
        {s.sphere, Trs({-0.62f, 0.45f, -0.05f}, {0.95f, 0.85f, 0.95f}), Shade(0.9f)},
        {s.sphere, Trs({0.6f, 0.42f, 0.08f}, {0.9f, 0.8f, 0.9f}), Shade(0.93f)},
        {s.sphere, Trs({0.1f, 0.38f, -0.5f}, {0.85f, 0.72f, 0.7f}), Shade(1.08f)},
        {s.sphere, Trs({0.15f, 1.02f, -0.05f}, {0.75f, 0.6f, 0.72f}), Shade(1.18f)},
        // Berries.
        {s.small, Trs({-0.35f, 0.75f, -0.5f}, glm::vec3(0.14f)), Own(0xe8344a)},
        {s.small, Trs({0.42f, 0.62f, -0.4f}, glm::vec3(0.14f)), Own(0xe8344a)},
        {s.small, Trs({0.05f, 1.05f, -0.38f}, glm::vec3(0.13f)), Own(0xe8344a)},
    };
}

std::vector<BuildPart> Cactus(const Sources& s) {
    return {
        {s.capsule, Trs({0.0f, 1.2f, 0.0f}, {0.62f, 1.2f, 0.62f}), Shade(1.0f)},
        // Right arm: out, then up.
        {s.capsule, Trs({0.42f, 1.1f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.36f, 0.34f, 0.36f}), Shade(0.92f)},
        {s.capsule, Trs({0.66f, 1.5f, 0.0f}, {0.38f, 0.48f, 0.38f}), Shade(0.95f)},
        // Left arm, lower and shorter.
        {s.capsule, Trs({-0.4f, 0.85f, 0.0f}, {0.0f, 0.0f, 90.0f}, {0.34f, 0.3f, 0.34f}), Shade(0.9f)},
        {s.capsule, Trs({-0.62f, 1.18f, 0.0f}, {0.35f, 0.42f, 0.35f}), Shade(0.93f)},
        // Ribs down the front and a flower on top.
        {s.box, Trs({0.0f, 1.22f, -0.3f}, {0.05f, 1.15f, 0.04f}), Shade(0.75f)},
        {s.box, Trs({-0.2f, 1.22f, -0.23f}, {0.0f, 40.0f, 0.0f}, {0.05f, 1.15f, 0.04f}), Shade(0.75f)},
        {s.box, Trs({0.2f, 1.22f, -0.23f}, {0.0f, -40.0f, 0.0f}, {0.05f, 1.15f, 0.04f}), Shade(0.75f)},
        {s.small, Trs({0.0f, 2.42f, 0.0f}, {0.26f, 0.16f, 0.26f}), Own(0xff6fa8)},
    };
}

std::vector<BuildPart> PineSnow(const Sources& s) {
    std::vector<BuildPart> parts = {{s.drum, Trs({0.0f, 0.3f, 0.0f}, {0.24f, 0.3f, 0.24f}), Own(0x6b4a2e)}};
    // Three tiers, each with snow lying on its upper half.
    const struct {
        float y, radius, height, shade;
    } tiers[] = {{1.0f, 1.6f, 1.2f, 0.85f}, {1.6f, 1.25f, 1.0f, 0.95f}, {2.15f, 0.85f, 0.8f, 1.05f}};
    for (const auto& t : tiers) {
        parts.push_back({s.cone, Trs({0.0f, t.y, 0.0f}, {t.radius, t.height, t.radius}), Shade(t.shade)});
        const float apex = t.y + 0.5f * t.height, h = 0.5f * t.height;
        parts.push_back(
            {s.cone, Trs({0.0f, apex + 0.02f - 0.5f * h, 0.0f}, {t.radius * 0.5f * 1.08f, h, t.radius * 0.5f * 1.08f}),
             Own(0xf4f8ff)});
    }
    return parts;
}

std::vector<BuildPart> Snowman(const Sources& s) {
    const glm::vec4 coal = Own(0x22252b);
    return {
        {s.sphere, Trs({0.0f, 0.5f, 0.0f}, glm::vec3(1.1f)), Shade(1.0f)},
        {s.sphere, Trs({0.0f, 1.26f, 0.0f}, glm::vec3(0.8f)), Shade(1.0f)},
        {s.sphere, Trs({0.0f, 1.84f, 0.0f}, glm::vec3(0.56f)), Shade(1.0f)},
        // Hat, scarf, carrot nose, coal eyes and buttons, stick arms.
        {s.drum, Trs({0.0f, 2.07f, 0.0f}, {0.62f, 0.02f, 0.62f}), coal},
        {s.drum, Trs({0.0f, 2.24f, 0.0f}, {0.4f, 0.17f, 0.4f}), coal},
        {s.drum, Trs({0.0f, 2.12f, 0.0f}, {0.41f, 0.03f, 0.41f}), Own(0xd8343a)},
        {s.drum, Trs({0.0f, 1.57f, 0.0f}, {0.56f, 0.06f, 0.56f}), Own(0xd8343a)},
        {s.box, Trs({0.18f, 1.42f, -0.34f}, {0.0f, 0.0f, -20.0f}, {0.12f, 0.3f, 0.05f}), Own(0xd8343a)},
        {s.cone, Trs({0.0f, 1.82f, -0.38f}, {-90.0f, 0.0f, 0.0f}, {0.1f, 0.3f, 0.1f}), Own(0xff8a2a)},
        {s.small, Trs({-0.11f, 1.92f, -0.24f}, glm::vec3(0.07f)), coal},
        {s.small, Trs({0.11f, 1.92f, -0.24f}, glm::vec3(0.07f)), coal},
        {s.small, Trs({0.0f, 1.3f, -0.4f}, glm::vec3(0.08f)), coal},
        {s.small, Trs({0.0f, 1.1f, -0.37f}, glm::vec3(0.08f)), coal},
        {s.box, Trs({0.62f, 1.4f, 0.0f}, {0.0f, 0.0f, -55.0f}, {0.05f, 0.62f, 0.05f}), Own(0x6b4a2e)},
        {s.box, Trs({-0.62f, 1.4f, 0.0f}, {0.0f, 0.0f, 55.0f}, {0.05f, 0.62f, 0.05f}), Own(0x6b4a2e)},
    };
}

std::vector<BuildPart> Mushroom(const Sources& s) {
    const glm::vec4 cream = Own(0xf3e6cc);
    std::vector<BuildPart> parts = {
        {s.capsule, Trs({0.0f, 0.72f, 0.0f}, {0.55f, 0.72f, 0.55f}), cream},
        {s.dome, Trs({0.0f, 1.3f, 0.0f}, {2.0f, 1.5f, 2.0f}), Shade(1.0f)},
        // A small one beside it.
        {s.capsule, Trs({0.72f, 0.28f, -0.3f}, {0.24f, 0.28f, 0.24f}), cream},
        {s.dome, Trs({0.72f, 0.5f, -0.3f}, {0.75f, 0.55f, 0.75f}), Shade(0.9f)},
    };
    // White spots on the big cap's surface, a half-buried sphere each.
    const float rx = 1.0f, ry = 0.75f, top = 1.3f;
    const struct {
        float tilt, turn, size;
    } spots[] = {{0.0f, 0.0f, 0.36f},    {50.0f, -90.0f, 0.3f}, {55.0f, -30.0f, 0.3f}, {55.0f, -150.0f, 0.28f},
                 {65.0f, 150.0f, 0.26f}, {60.0f, 40.0f, 0.28f}, {70.0f, 95.0f, 0.26f}};
    for (const auto& d : spots) {
        const float t = glm::radians(d.tilt), a = glm::radians(d.turn);
        const glm::vec3 at(rx * std::sin(t) * std::cos(a), top + ry * std::cos(t), rx * std::sin(t) * std::sin(a));
        parts.push_back({s.small, Trs(at, {d.size, d.size * 0.5f, d.size}), Own(0xffffff)});
    }
    return parts;
}

}  // namespace

void BuildSceneryMeshes(MeshSet& set) {
    const MeshData sphereLow = BuildSphere(3, 7), sphereTiny = BuildSphere(2, 6), coneLow = BuildCone(5),
                   drumLow = BuildDrum(5), capsuleLow = BuildCapsule(1, 6), dome = BuildDome(3, 12);
    const Sources fine{
        &set.Of(MeshId::Sphere), &sphereLow, &set.Of(MeshId::Capsule), &set.Of(MeshId::Cone), &set.Of(MeshId::Drum),
        &set.Of(MeshId::Box),    &dome};
    const Sources coarse{&sphereLow, &sphereTiny,          &capsuleLow,          &coneLow,
                         &drumLow,   &set.Of(MeshId::Box), &set.Of(MeshId::Dome)};

    set.SetMerged(MeshId::Bush, Bush(fine));
    set.SetMerged(MeshId::BushLow, Bush(coarse));
    set.SetMerged(MeshId::Cactus, Cactus(fine));
    set.SetMerged(MeshId::CactusLow, Cactus(coarse));
    set.SetMerged(MeshId::PineSnow, PineSnow(fine));
    set.SetMerged(MeshId::PineSnowLow, PineSnow(coarse));
    set.SetMerged(MeshId::Snowman, Snowman(fine));
    set.SetMerged(MeshId::SnowmanLow, Snowman(coarse));
    set.SetMerged(MeshId::Mushroom, Mushroom(fine));
    set.SetMerged(MeshId::MushroomLow, Mushroom(coarse));

    // Two or three faceted stones leaning together, about 1.5 high.
    const MeshData s1 = Stone(1), s2 = Stone(2), s3 = Stone(3), s4 = Stone(4);
    set.SetMerged(MeshId::Rock,
                  {{&s1, Trs({0.0f, 0.7f, 0.0f}, {0.0f, 20.0f, 0.0f}, {1.4f, 1.5f, 1.2f}), Shade(1.0f)},
                   {&s2, Trs({0.85f, 0.36f, -0.15f}, {0.0f, 70.0f, 10.0f}, {0.95f, 0.8f, 0.9f}), Shade(0.86f)},
                   {&s3, Trs({-0.75f, 0.26f, -0.25f}, {0.0f, -30.0f, 0.0f}, {0.72f, 0.56f, 0.62f}), Shade(0.93f)}});

    // Tall six-sided crystals with pointed tips from a dark stone base.
    const MeshData shard = Faceted(Revolve({{0.5f, 0.0f, {1, 0}}, {0.5f, 0.72f, {1, 0}}, {0.0f, 1.0f, {1, 0.6f}}}, 6));
    set.SetMerged(MeshId::Crystal,
                  {{&shard, Trs({0.0f, 0.0f, 0.0f}, {0.0f, 15.0f, 0.0f}, {0.62f, 2.5f, 0.62f}), Shade(1.0f)},
                   {&shard, Trs({0.42f, 0.0f, -0.1f}, {0.0f, 0.0f, -24.0f}, {0.45f, 1.65f, 0.45f}), Shade(1.2f)},
                   {&shard, Trs({-0.4f, 0.0f, 0.05f}, {0.0f, 30.0f, 28.0f}, {0.42f, 1.35f, 0.42f}), Shade(0.85f)},
                   {&shard, Trs({0.05f, 0.0f, 0.4f}, {24.0f, 0.0f, 8.0f}, {0.36f, 1.1f, 0.36f}), Shade(1.1f)},
                   {&shard, Trs({0.1f, 0.0f, -0.42f}, {-28.0f, 0.0f, -6.0f}, {0.3f, 0.85f, 0.3f}), Shade(1.3f)},
                   {&s4, Trs({0.0f, 0.05f, 0.0f}, {1.25f, 0.4f, 1.15f}), Own(0x4a4650)}});

    // A bare trunk that forks into crooked branches.
    const MeshData limb = Revolve({{0.5f, 0.0f, {1, 0.1f}}, {0.22f, 1.0f, {1, 0.1f}}}, 5);
    const struct {
        glm::vec3 base, euler;
        float width, length;
    } limbs[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -4.0f}, 0.36f, 1.6f},  // trunk
        {{0.05f, 1.45f, 0.0f}, {0.0f, 10.0f, -34.0f}, 0.18f, 1.1f},
        {{0.0f, 1.5f, 0.0f}, {8.0f, 0.0f, 28.0f}, 0.16f, 1.0f},
        {{0.0f, 1.0f, 0.0f}, {-10.0f, 0.0f, 52.0f}, 0.13f, 0.8f},
        {{0.63f, 2.35f, 0.0f}, {0.0f, 0.0f, 20.0f}, 0.09f, 0.5f},
        {{0.62f, 2.35f, 0.0f}, {0.0f, 0.0f, -60.0f}, 0.08f, 0.45f},
        {{-0.46f, 2.36f, 0.12f}, {0.0f, 0.0f, -15.0f}, 0.08f, 0.45f},
        {{-0.6f, 1.47f, -0.1f}, {0.0f, 0.0f, -10.0f}, 0.07f, 0.4f},
    };
    std::vector<BuildPart> dead;
    for (const auto& b : limbs)
        dead.push_back({&limb, Trs(b.base, b.euler, {b.width, b.length, b.width}), Shade(1.0f)});
    dead.push_back({&s4, Trs({0.0f, 0.02f, 0.0f}, {0.7f, 0.18f, 0.7f}), Shade(0.8f)});  // roots
    set.SetMerged(MeshId::TreeDead, dead);

    // Dark chunks of rock around a molten core that glows through the cracks between them.
    const MeshData s5 = Stone(5), s6 = Stone(6);
    set.SetMerged(MeshId::LavaRock,
                  {{&set.Of(MeshId::Sphere), Trs({0.05f, 0.55f, 0.0f}, {1.25f, 0.95f, 1.05f}), Own(0xff8a1a)},
                   {&s1, Trs({-0.34f, 0.52f, -0.1f}, {0.0f, 10.0f, 0.0f}, {1.0f, 1.08f, 1.0f}), Shade(1.0f)},
                   {&s2, Trs({0.4f, 0.48f, -0.14f}, {0.0f, 80.0f, 0.0f}, {0.98f, 0.98f, 0.98f}), Shade(0.92f)},
                   {&s5, Trs({0.05f, 0.98f, 0.08f}, {0.0f, 40.0f, 0.0f}, {0.98f, 0.66f, 0.95f}), Shade(1.05f)},
                   {&s6, Trs({0.12f, 0.45f, 0.4f}, {0.0f, -50.0f, 0.0f}, {1.02f, 0.86f, 0.66f}), Shade(0.9f)},
                   {&s3, Trs({1.0f, 0.22f, -0.05f}, {0.0f, -20.0f, 0.0f}, {0.6f, 0.45f, 0.55f}), Shade(0.85f)}});

    // A mountain 1 wide and 0.7 high with a paler cap; its second part draws the cap.
    {
        const uint32_t segments = 7;
        std::vector<float> wobble;
        for (uint32_t k = 0; k < segments; ++k) wobble.push_back(0.86f + 0.14f * std::sin(2.3f * k + 0.7f));
        auto scaled = [](const std::vector<float>& w, float k) {
            std::vector<float> out = w;
            for (float& v : out) v *= k;
            return out;
        };
        // Normals along the slope, so the revolve's winding faces outward.
        const MeshData body = WobblyRevolve({{0.5f / 1.0f, 0.0f, {1, 0.5f}},
                                             {0.34f, 0.25f, {1, 0.7f}},
                                             {0.19f, 0.45f, {1, 0.9f}},
                                             {0.06f, 0.65f, {1, 1.2f}},
                                             {0.0f, 0.7f, {0, 1}}},
                                            segments, wobble);
        const MeshData cap = WobblyRevolve(
            {{0.205f, 0.425f, {1, 0.9f}}, {0.19f, 0.45f, {1, 0.9f}}, {0.06f, 0.65f, {1, 1.2f}}, {0.0f, 0.71f, {0, 1}}},
            segments, scaled(wobble, 1.06f));
        const MeshData shoulder =
            WobblyRevolve({{0.5f, 0.0f, {1, 0.6f}}, {0.2f, 0.4f, {1, 0.9f}}, {0.0f, 0.5f, {0, 1}}}, 6,
                          {0.9f, 1.0f, 0.85f, 1.0f, 0.95f, 0.9f});
        set.SetMerged(
            MeshId::Mountain,
            {{&body, Trs({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.9f}), Shade(1.0f)},
             {&shoulder, Trs({0.24f, 0.0f, 0.05f}, {0.0f, 30.0f, 0.0f}, {0.5f, 0.62f, 0.5f}), Shade(0.85f)},
             {&shoulder, Trs({-0.26f, 0.0f, 0.08f}, {0.0f, -20.0f, 0.0f}, {0.46f, 0.5f, 0.46f}), Shade(0.92f)}});
        set.SetMerged(MeshId::MountainCap, {{&cap, Trs({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.9f}), Shade(1.0f)}});
    }

    // A pole about 3 high with a waving cloth near its top.
    {
        const glm::vec4 metal = Own(0xd8dce2);
        std::vector<BuildPart> flag = {
            {&set.Of(MeshId::Drum), Trs({0.0f, 0.05f, 0.0f}, {0.3f, 0.05f, 0.3f}), Own(0x5a5f68)},
            {&set.Of(MeshId::Drum), Trs({0.0f, 1.5f, 0.0f}, {0.08f, 1.5f, 0.08f}), metal},
            {&sphereLow, Trs({0.0f, 3.04f, 0.0f}, glm::vec3(0.16f)), Own(0xffd23f)},
        };
        // The cloth in three panels bent back and forth.
        const float w = 0.38f;
        const float yaw[3] = {-24.0f, 20.0f, -18.0f};
        float x = 0.04f, z = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float a = glm::radians(yaw[k]);
            const glm::vec3 centre(x + 0.5f * w * std::cos(a), 2.5f, z + 0.5f * w * std::sin(a));
            flag.push_back({&set.Of(MeshId::Box), Trs(centre, {0.0f, -yaw[k], 0.0f}, {w + 0.02f, 0.72f, 0.03f}),
                            Shade(k == 1 ? 0.82f : 1.0f)});
            x += w * std::cos(a);
            z += w * std::sin(a);
        }
        set.SetMerged(MeshId::Flag, flag);
    }

    // A coin 1 across standing upright, faces toward -Z and +Z: a raised rim, a recessed face and a
    // raised centre.
    auto coin = [&](MeshId id, uint32_t segments) {
        const MeshData rim = Revolve({{0.5f, -0.07f, {1, 0}},
                                      {0.5f, 0.07f, {1, 0}},
                                      {0.5f, 0.07f, {0, 1}},
                                      {0.41f, 0.07f, {0, 1}},
                                      {0.41f, 0.07f, {-1, 0}},
                                      {0.41f, -0.07f, {-1, 0}},
                                      {0.41f, -0.07f, {0, -1}},
                                      {0.5f, -0.07f, {0, -1}}},
                                     segments);
        const MeshData face = BuildDrum(segments);
        set.SetMerged(id, {{&rim, Trs({0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, glm::vec3(1.0f)), Shade(1.0f)},
                           {&face, Trs({0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {0.84f, 0.04f, 0.84f}), Shade(0.82f)},
                           {&face, Trs({0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {0.44f, 0.06f, 0.44f}), Shade(1.05f)}});
    };
    coin(MeshId::Coin, 18);
    coin(MeshId::CoinLow, 11);

    // A present inside the unit box on its origin: box and lid take the first colour; the ribbons and
    // the bow are their own mesh so they can take the second.
    {
        const MeshData& box = set.Of(MeshId::Box);
        set.SetMerged(MeshId::Giftbox, {{&box, Trs({0.0f, 0.33f, 0.0f}, {0.88f, 0.66f, 0.88f}), Shade(1.0f)},
                                        {&box, Trs({0.0f, 0.74f, 0.0f}, {0.98f, 0.16f, 0.98f}), Shade(1.12f)}});
        set.SetMerged(
            MeshId::GiftRibbon,
            {{&box, Trs({0.0f, 0.3325f, 0.0f}, {0.18f, 0.665f, 0.9f}), Shade(1.0f)},
             {&box, Trs({0.0f, 0.3325f, 0.0f}, {0.9f, 0.665f, 0.18f}), Shade(1.0f)},
             {&box, Trs({0.0f, 0.74f, 0.0f}, {0.19f, 0.17f, 1.0f}), Shade(1.0f)},
             {&box, Trs({0.0f, 0.74f, 0.0f}, {1.0f, 0.17f, 0.19f}), Shade(1.0f)},
             {&sphereLow, Trs({-0.15f, 0.86f, 0.0f}, {0.0f, 0.0f, -32.0f}, {0.28f, 0.14f, 0.13f}), Shade(0.95f)},
             {&sphereLow, Trs({0.15f, 0.86f, 0.0f}, {0.0f, 0.0f, 32.0f}, {0.28f, 0.14f, 0.13f}), Shade(0.95f)},
             {&sphereLow, Trs({0.0f, 0.85f, 0.0f}, glm::vec3(0.13f)), Shade(1.0f)}});
    }
}

}  // namespace platform::sdl::meshbuild

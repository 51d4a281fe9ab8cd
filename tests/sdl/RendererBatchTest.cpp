// Grouping mesh instances into draw batches.
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/sdl/RendererBatch.h"

namespace platform::sdl {
namespace {

// Feeds instances to an InstanceBatcher and reads its batches back. Add sorts each instance by
// mesh and by alpha, SortTransparent then orders the see-through ones by distance from a point,
// and Clear empties the batches for the next frame. The batches sit in one flat array, one slot
// per mesh for the opaque ones and then one per mesh for the see-through ones, and BatchOf relies
// on that layout to find a slot, even an empty one.
const InstanceBatch& BatchOf(const InstanceBatcher& b, MeshId mesh, bool transparent) {
    return b.batches()[(transparent ? kMeshCount : 0) + static_cast<int>(mesh)];
}

TEST(RendererBatchTest, GroupsByMeshWithColoursPerInstance) {
    InstanceBatcher b;
    const struct {
        MeshId mesh;
        Color colour;
        glm::vec3 at;
    } items[] = {
        {MeshId::Box, {1, 0, 0, 1}, {1, 2, 3}},      {MeshId::Sphere, {1, 1, 0, 1}, {0, 1, 0}},
        {MeshId::Box, {0, 0, 1, 1}, {4, 5, 6}},      {MeshId::Box, {0, 1, 0, 0.5f}, {0, 0, 9}},
        {MeshId::Sphere, {1, 1, 0, 1}, {0, 2, 0}},   {MeshId::Capsule, {1, 1, 1, 0}, {0, 0, 0}},
    };
    // Alpha picks the route: 1 goes to the opaque half, 0.5 to the see-through half, and 0 is
    // dropped, so six items leave five instances.
    for (const auto& it : items) b.Add(it.mesh, glm::translate(glm::mat4(1.0f), it.at), it.colour, {0.1f, 0.2f, 0.3f, 1});

    EXPECT_EQ(b.nonEmptyBatchCount(), 3) << "boxes, spheres, see-through boxes; the invisible capsule is dropped";
    EXPECT_EQ(b.instanceCount(), 5);
    const InstanceBatch& boxes = BatchOf(b, MeshId::Box, false);
    ASSERT_EQ(boxes.instances.size(), 2u) << "two colours, one batch";
    EXPECT_EQ(boxes.mesh, MeshId::Box);
    EXPECT_FALSE(boxes.transparent);
    // Opaque instances keep the order they were added in, so index 1 is the blue box at (4, 5, 6).
    const MeshInstance& second = boxes.instances[1];
    EXPECT_FLOAT_EQ(second.row0[3], 4);  // translation in the fourth column of the rows
    EXPECT_FLOAT_EQ(second.row1[3], 5);
    EXPECT_FLOAT_EQ(second.row2[3], 6);
    EXPECT_FLOAT_EQ(second.row0[0], 1);
    EXPECT_FLOAT_EQ(second.color[2], 1);
    EXPECT_FLOAT_EQ(second.emission[1], 0.2f);
    EXPECT_EQ(BatchOf(b, MeshId::Sphere, false).instances.size(), 2u);
    const InstanceBatch& glass = BatchOf(b, MeshId::Box, true);
    ASSERT_EQ(glass.instances.size(), 1u);
    EXPECT_TRUE(glass.transparent);
    EXPECT_FLOAT_EQ(glass.instances[0].color[3], 0.5f);

    // Opaque batches come first in the draw order.
    bool seenTransparent = false;
    for (const InstanceBatch& batch : b.batches()) {
        EXPECT_TRUE(batch.transparent || !seenTransparent);
        seenTransparent = seenTransparent || batch.transparent;
    }
}

TEST(RendererBatchTest, RowsCarryRotationAndScale) {
    InstanceBatcher b;
    // The point (1,1,1) is scaled to (2,3,4) and then turned to (4,3,-2). Unequal scales and a
    // quarter turn make swapped rows and columns show up.
    const glm::mat4 m = glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}), {2, 3, 4});
    b.Add(MeshId::Box, m, {1, 1, 1, 1}, {0, 0, 0, 1});
    const MeshInstance& inst = BatchOf(b, MeshId::Box, false).instances[0];
    const glm::vec4 p(1, 1, 1, 1);
    const glm::vec3 expected(m * p);
    EXPECT_NEAR(glm::dot(glm::vec4(inst.row0[0], inst.row0[1], inst.row0[2], inst.row0[3]), p), expected.x, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::vec4(inst.row1[0], inst.row1[1], inst.row1[2], inst.row1[3]), p), expected.y, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::vec4(inst.row2[0], inst.row2[1], inst.row2[2], inst.row2[3]), p), expected.z, 1e-5f);
}

TEST(RendererBatchTest, SeeThroughInstancesSortFarToNearAndClearKeepsMemory) {
    InstanceBatcher b;
    for (float z : {5.0f, 20.0f, 1.0f, 12.0f}) b.Add(MeshId::Box, glm::translate(glm::mat4(1.0f), {0, 0, z}), {1, 1, 1, 0.4f}, {});
    // An opaque box at a depth between the others must stay out of the sorted list, which keeps
    // its four entries.
    b.Add(MeshId::Box, glm::translate(glm::mat4(1.0f), {0, 0, 3}), {1, 1, 1, 1}, {});
    b.SortTransparent({0, 0, 0});
    const auto& glass = BatchOf(b, MeshId::Box, true).instances;
    ASSERT_EQ(glass.size(), 4u);
    EXPECT_FLOAT_EQ(glass[0].row2[3], 20);
    EXPECT_FLOAT_EQ(glass[1].row2[3], 12);
    EXPECT_FLOAT_EQ(glass[2].row2[3], 5);
    EXPECT_FLOAT_EQ(glass[3].row2[3], 1);

    // Taken before Clear, which must drop the instances but keep their storage.
    const size_t capacity = glass.capacity();
    b.Clear();
    EXPECT_EQ(b.instanceCount(), 0);
    EXPECT_EQ(BatchOf(b, MeshId::Box, true).instances.capacity(), capacity) << "no allocation next frame";
}

}  // namespace
}  // namespace platform::sdl

#pragma once
// Instance batches of the 3D pass: everything drawn with the same mesh goes into one batch and one
// instanced draw call, each instance carrying its own model matrix, colour and emission, so a crowd, a
// volley of bullets or a row of trees costs one draw whatever their colours. See-through instances
// (colour alpha below 1) go into a second batch per mesh that is drawn after the opaque ones, far to
// near, without writing depth.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/FieldCodec.h"
#include "platform/sdl/MeshLibrary.h"

namespace platform::sdl {

// The per-instance vertex attributes, as the shader reads them.
struct MeshInstance {
    float row0[4];  // the model matrix's first three rows (the fourth is 0 0 0 1)
    float row1[4];
    float row2[4];
    float color[4];
    float emission[4];
};
static_assert(sizeof(MeshInstance) == 80);

struct InstanceBatch {
    MeshId mesh = MeshId::Box;
    bool transparent = false;
    std::vector<MeshInstance> instances;
};

class InstanceBatcher {
public:
    InstanceBatcher();

    // Empties every batch but keeps its memory.
    void Clear();
    void Add(MeshId mesh, const glm::mat4& model, const Color& color, const Color& emission);
    // Sorts the see-through batches far to near from the eye.
    void SortTransparent(const glm::vec3& eye);

    // All batches in draw order (opaque meshes, then see-through ones), empty ones included.
    const std::array<InstanceBatch, 2 * kMeshCount>& batches() const { return batches_; }
    int nonEmptyBatchCount() const;
    int instanceCount() const;

private:
    std::array<InstanceBatch, 2 * kMeshCount> batches_;
    std::vector<std::pair<float, MeshInstance>> sortScratch_;
};

}  // namespace platform::sdl

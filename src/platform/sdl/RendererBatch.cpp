/*
 * Gathers mesh instances into two batches per mesh, opaque ones in the first kMeshCount slots and
 * see-through ones in the second, so a slot's index gives both its mesh and its pass. A frame goes
 * Clear, then Add for each part, then SortTransparent. Add appends in call order, so an instance
 * added after the sort would be out of depth order.
 */
#include "platform/sdl/RendererBatch.h"

#include <algorithm>

namespace platform::sdl {

InstanceBatcher::InstanceBatcher() {
    for (int i = 0; i < kMeshCount; ++i) {
        batches_[i].mesh = static_cast<MeshId>(i);
        batches_[i].transparent = false;
        batches_[kMeshCount + i].mesh = static_cast<MeshId>(i);
        batches_[kMeshCount + i].transparent = true;
    }
}

void InstanceBatcher::Clear() {
    for (InstanceBatch& b : batches_) b.instances.clear();
}

void InstanceBatcher::Add(MeshId mesh, const glm::mat4& m, const Color& color, const Color& emission) {
    // The negated test drops a NaN alpha as well as zero and negative ones.
    if (!(color.a > 0.0f)) return;  // fully see-through: nothing to draw
    // An alpha of 0.9995 still counts as opaque, while 0.99 goes to the second half of the array
    // and gets sorted.
    const bool transparent = color.a < 0.999f;
    InstanceBatch& b = batches_[(transparent ? kMeshCount : 0) + static_cast<int>(mesh)];
    MeshInstance& inst = b.instances.emplace_back();
    // glm is column-major: m[column][row].
    for (int c = 0; c < 4; ++c) {
        // The translation lands in element 3 of each row, where SortTransparent reads the
        // instance's position back.
        inst.row0[c] = m[c][0];
        inst.row1[c] = m[c][1];
        inst.row2[c] = m[c][2];
    }
    inst.color[0] = color.r;
    inst.color[1] = color.g;
    inst.color[2] = color.b;
    inst.color[3] = color.a;
    inst.emission[0] = emission.r;
    inst.emission[1] = emission.g;
    inst.emission[2] = emission.b;
    inst.emission[3] = 0.0f;
}

void InstanceBatcher::SortTransparent(const glm::vec3& eye) {
    for (int i = kMeshCount; i < 2 * kMeshCount; ++i) {
        std::vector<MeshInstance>& v = batches_[i].instances;
        if (v.size() < 2) continue;
        sortScratch_.clear();
        for (const MeshInstance& inst : v) {
            const glm::vec3 d = glm::vec3(inst.row0[3], inst.row1[3], inst.row2[3]) - eye;
            // Squared distance gives the same order as distance without a root, and is worked out
            // once per instance rather than once per comparison.
            sortScratch_.emplace_back(glm::dot(d, d), inst);
        }
        // Stable, so parts at equal distance keep the order they were added in and do not swap
        // from frame to frame.
        std::stable_sort(sortScratch_.begin(), sortScratch_.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t k = 0; k < v.size(); ++k) v[k] = sortScratch_[k].second;
    }
}

int InstanceBatcher::nonEmptyBatchCount() const {
    int n = 0;
    for (const InstanceBatch& b : batches_) n += b.instances.empty() ? 0 : 1;
    return n;
}

int InstanceBatcher::instanceCount() const {
    int n = 0;
    for (const InstanceBatch& b : batches_) n += static_cast<int>(b.instances.size());
    return n;
}

}  // namespace platform::sdl

/*
 * Gives access to the first entry of a renderer's material list and lists its fields by key.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

Material& MeshRenderer::material() {
    // The returned reference points into the vector, so adding materials later can leave it
    // dangling.
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

void MeshRenderer::SetMaterial(const Material& m) {
    if (materials.empty())
        materials.push_back(m);
    else
        materials.front() = m;
}

void MeshRenderer::Describe(FieldList<MeshRenderer>& f) {
    f.Add("mesh", &MeshRenderer::mesh)
        .Add("materials", &MeshRenderer::materials)
        .Add("castShadows", &MeshRenderer::castShadows)
        .Add("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace platform

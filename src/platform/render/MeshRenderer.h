#pragma once
// Draws a mesh at its object's world pose. The mesh is a primitive by name ("box", "sphere", "capsule",
// "cylinder", "plane", "quad") or a composite the renderer knows ("character", "enemy", "gate", ...);
// each material colours one part of it (a primitive uses the first). Disabling the component hides it.
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

class MeshRenderer final : public Component {
public:
    std::string mesh = "box";
    std::vector<Material> materials;
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, created (white) when the list is empty.
    Material& material();
    void SetMaterial(const Material& m);

    static void Describe(FieldList<MeshRenderer>& f);
};

}  // namespace platform

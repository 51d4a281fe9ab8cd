#pragma once
// A road piece in the theme's material: the renderer on this object takes material [theme index] when the
// piece is created, which includes pieces spawned while the road is laid.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace game {

class ChangRoadMaterial final : public platform::Component {
public:
    std::vector<platform::Material> materialTypes;
    int32_t indexCount = 0;
    platform::Handle<platform::MeshRenderer> rends;  // the renderer on the same object

    static void Describe(platform::FieldList<ChangRoadMaterial>& f) {
        f.Add("materialTypes", &ChangRoadMaterial::materialTypes)
            .Add("indexCount", &ChangRoadMaterial::indexCount)
            .Method("ChangeMaterial", &ChangRoadMaterial::ChangeMaterial);
    }

    void Awake() override;
    void ChangeMaterial();
};

}  // namespace game

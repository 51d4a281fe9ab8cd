/*
 * Gives the renderer on the same object the material at the stored theme index. Awake fills in the
 * renderer handle and the index before calling ChangeMaterial, which reads both.
 */
#include "meta/ChangRoadMaterial.h"

#include "core/ProgressStore.h"
#include "meta/ThemeList.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace game {

void ChangRoadMaterial::Awake() {
    rends = GetComponent<platform::MeshRenderer>();
    if (!rends) platform::Log::Error("ChangRoadMaterial on \"" + name() + "\": no MeshRenderer on the object");
    indexCount = ProgressStore::GetThemeIndex();
    ChangeMaterial();
}

void ChangRoadMaterial::ChangeMaterial() {
    platform::MeshRenderer* r = rends.Get();
    if (!r) return;  // reported when the piece was created
    const auto* material = ThemeEntry(*this, "ChangRoadMaterial", "materialTypes", materialTypes, indexCount);
    // With no material for this index, the renderer keeps its current material and enabled state.
    if (!material) return;
    r->SetEnabled(true);
    r->SetMaterial(*material);
}

}  // namespace game

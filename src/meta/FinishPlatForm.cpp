/*
 * Awake reads the level counter and theme index, finds the mountain's renderer, and hands over to
 * UpdateMaterials, which applies everything from those fields. A missing part costs only its own
 * piece of the look, because each step checks its own object or list entry.
 */
#include "meta/FinishPlatForm.h"

#include "core/ProgressStore.h"
#include "meta/ThemeList.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace game {
namespace {

void Show(const platform::Handle<platform::GameObject>& h, bool on) {
    if (platform::GameObject* go = h.Get()) go->SetActive(on);
}

}  // namespace

void FinishPlatForm::Awake() {
    levelCount = ProgressStore::GetLevelCounter();
    indexCount = ProgressStore::GetThemeIndex();
    platform::GameObject* mountain = bigMountain.Get();
    // Found afresh here, so a renderer set by the scene is overwritten.
    rends = mountain ? mountain->GetComponent<platform::MeshRenderer>() : nullptr;
    if (!rends)
        platform::Log::Error("FinishPlatForm on \"" + name() + "\": " +
                             (mountain ? "bigMountain \"" + mountain->name + "\" has no MeshRenderer"
                                       : std::string("bigMountain is not set")));
    UpdateMaterials();
}

void FinishPlatForm::UpdateMaterials() {
    // With changeAfter at 4, counter 3 gives the level-complete look and counter 4 the gift look.
    const bool levelCompleteLook = levelCount < changeAfter;
    Show(levelComplteTexts, levelCompleteLook);
    Show(flag, levelCompleteLook);
    Show(giftTexts, !levelCompleteLook);
    Show(escapedPeople, !levelCompleteLook);
    ChangeEnvironemnt();
    ChangeMaterial();
}

void FinishPlatForm::ChangeEnvironemnt() {
    const auto* shown = ThemeEntry(*this, "FinishPlatForm", "finsihPlatforms", finsihPlatforms, indexCount);
    if (!shown) return;
    // Hiding everything first and showing last keeps a platform visible even when the list names
    // it twice.
    for (const auto& platformObject : finsihPlatforms) Show(platformObject, false);
    if (!shown->Get())
        platform::Log::Error("FinishPlatForm on \"" + name() + "\": finsihPlatforms entry " +
                             std::to_string(indexCount) + " is empty");
    Show(*shown, true);
}

void FinishPlatForm::ChangeMaterial() {
    platform::MeshRenderer* r = rends.Get();
    if (!r) return;  // reported when the platform was created
    const auto* material = ThemeEntry(*this, "FinishPlatForm", "materialTypes", materialTypes, indexCount);
    if (!material) return;
    // Reached only with a material in hand; otherwise the renderer keeps both its material and its
    // enabled state.
    r->SetEnabled(true);
    r->SetMaterial(*material);
}

}  // namespace game

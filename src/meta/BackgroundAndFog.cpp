/*
 * Applies one theme colour to the camera background and the scene fog. Awake must fetch the camera
 * and the stored theme index before it calls ChangeFogColor, because that method reads both from
 * the fields.
 */
#include "meta/BackgroundAndFog.h"

#include "core/ProgressStore.h"
#include "meta/ThemeList.h"
#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"

namespace game {

void BackgroundAndFog::Awake() {
    cam = GetComponent<platform::Camera>();
    if (platform::Camera* c = cam.Get())
        c->clearFlags = platform::CameraClearFlags::SolidColor;
    else
        platform::Log::Error("BackgroundAndFog on \"" + name() + "\": no Camera on the object; only the fog is set");
    // Replaces any index that came with the scene data, so the stored theme decides.
    indexCount = ProgressStore::GetThemeIndex();
    ChangeFogColor();
}

void BackgroundAndFog::ChangeFogColor() {
    const platform::Color* color = ThemeEntry(*this, "BackgroundAndFog", "camColors", camColors, indexCount);
    // With no colour for this index, the background and the fog settings stay as they were.
    if (!color) return;
    if (platform::Camera* c = cam.Get()) c->backgroundColor = *color;
    platform::RenderSettings& render = engine().render();
    render.fogColor = *color;
    render.fog = true;
}

}  // namespace game

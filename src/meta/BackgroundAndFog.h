#pragma once
// The theme's sky: the camera on this object clears to the theme colour, and the scene fog takes the same
// colour and is switched on. Applied once, when the component is created.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace game {

class BackgroundAndFog final : public platform::Component {
public:
    std::vector<platform::Color> camColors;
    int32_t indexCount = 0;
    platform::Handle<platform::Camera> cam;  // the camera on the same object

    static void Describe(platform::FieldList<BackgroundAndFog>& f) {
        f.Add("camColors", &BackgroundAndFog::camColors)
            .Add("indexCount", &BackgroundAndFog::indexCount)
            .Method("ChangeFogColor", &BackgroundAndFog::ChangeFogColor);
    }

    void Awake() override;
    void ChangeFogColor();
};

}  // namespace game

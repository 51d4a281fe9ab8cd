#pragma once
// The theme's gradient tint on a set of sprites, applied when the component is created.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Component.h"

namespace game {

class GradiandColors final : public platform::Component {
public:
    std::vector<platform::Handle<platform::SpriteRenderer>> gradiant;
    std::vector<platform::Color> gredColors;
    int32_t indexCount = 0;

    static void Describe(platform::FieldList<GradiandColors>& f) {
        f.Add("gradiant", &GradiandColors::gradiant)
            .Add("gredColors", &GradiandColors::gredColors)
            .Add("indexCount", &GradiandColors::indexCount)
            .Method("ChangeColor", &GradiandColors::ChangeColor);
    }

    void Awake() override;
    // Every sprite of gradiant takes tint [indexCount].
    void ChangeColor();
};

}  // namespace game

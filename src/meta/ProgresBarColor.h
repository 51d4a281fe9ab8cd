#pragma once
// The theme's colour on the progress bar's images, applied when the component is created.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace game {

class ProgresBarColor final : public platform::Component {
public:
    std::vector<platform::Handle<platform::Image>> Images;
    std::vector<platform::Color> colors;
    int32_t indexCount = 0;

    static void Describe(platform::FieldList<ProgresBarColor>& f) {
        f.Add("Images", &ProgresBarColor::Images)
            .Add("colors", &ProgresBarColor::colors)
            .Add("indexCount", &ProgresBarColor::indexCount)
            .Method("ChangeColor", &ProgresBarColor::ChangeColor);
    }

    void Awake() override;
    // Every image of Images takes colour [indexCount].
    void ChangeColor();
};

}  // namespace game

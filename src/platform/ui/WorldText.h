#pragma once
// A label placed in the 3D world (hit points over an obstacle, "+10" over a fallen enemy). The renderer
// draws it at the object's world position, turned to face the camera when faceCamera is set, at
// fontSize * characterSize * 0.1 world units per line (world scale applies on top).
#include <cstdint>
#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

template <class C> class FieldList;

class WorldText final : public Component {
public:
    std::string text;
    int32_t fontSize = 24;
    float characterSize = 1.0f;
    Color color;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool faceCamera = true;

    // World height of one line (one em) before the object's scale: characterSize world units at the
    // reference font size of 64, so a label's size is set by characterSize alone in most content.
    float lineHeight() const { return static_cast<float>(fontSize) * characterSize / 64.0f; }

    static void Describe(FieldList<WorldText>& f);
};

}  // namespace platform

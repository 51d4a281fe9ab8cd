#pragma once
// Base of the UI elements that draw something (Image, Text): a tint colour and whether presses hit it.
// Only graphics are hit by the pointer; a Button without a graphic on or below it cannot be pressed.
#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

protected:
    Graphic() = default;
};

}  // namespace platform

#pragma once
// A directional light shining along its object's forward axis.
#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

class Light final : public Component {
public:
    Color color;
    float intensity = 1.0f;
    bool shadows = true;

    static void Describe(FieldList<Light>& f);
};

}  // namespace platform

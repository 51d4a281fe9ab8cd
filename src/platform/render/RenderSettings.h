#pragma once
// Scene-wide look settings the renderer reads every frame: linear fog and the ambient light colour. The
// engine owns one (engine.render()); a RenderEnvironment component in a scene sets them when it starts.
#include "platform/data/FieldCodec.h"

namespace platform {

template <class C> class FieldList;

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    Color ambientColor{0.4f, 0.4f, 0.4f, 1.0f};

    // How much of the fog colour a point at this distance from the camera takes (0 none, 1 full).
    float FogFactor(float distance) const;

    static void Describe(FieldList<RenderSettings>& f);
};

}  // namespace platform

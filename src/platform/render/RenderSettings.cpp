/*
 * Computes linear fog by distance and lists the settings by key.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"

namespace platform {

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 0.0f;
    // An empty or reversed range becomes a hard edge at fogEnd, which also avoids dividing by
    // zero.
    if (fogEnd <= fogStart) return distance >= fogEnd ? 1.0f : 0.0f;
    // With the range 0 to 300, distance 75 gives 0.25.
    return std::clamp((distance - fogStart) / (fogEnd - fogStart), 0.0f, 1.0f);
}

void RenderSettings::Describe(FieldList<RenderSettings>& f) {
    f.Add("fog", &RenderSettings::fog)
        .Add("fogColor", &RenderSettings::fogColor)
        .Add("fogStart", &RenderSettings::fogStart)
        .Add("fogEnd", &RenderSettings::fogEnd)
        .Add("ambientColor", &RenderSettings::ambientColor);
}

}  // namespace platform

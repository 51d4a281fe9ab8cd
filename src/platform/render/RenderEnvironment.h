#pragma once
// Scene data for the engine's RenderSettings: when it becomes active it copies its values into
// engine.render() (fog and ambient light), so each scene document can carry its own look.
#include "platform/render/RenderSettings.h"
#include "platform/scene/Component.h"

namespace platform {

template <class C> class FieldList;

class RenderEnvironment final : public Component {
public:
    RenderSettings settings;

    void OnEnable() override;
    void Apply();

    static void Describe(FieldList<RenderEnvironment>& f);
};

}  // namespace platform

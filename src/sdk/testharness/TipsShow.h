#pragma once
// A harness notice that can hide itself: once StartHiding is called it waits kHideSeconds and then
// switches its own object off. Nothing starts it by itself; showing the object does not either.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

namespace game {

class TipsShow final : public platform::Component {
public:
    static constexpr float kHideSeconds = 10.0f;

    static void Describe(platform::FieldList<TipsShow>& f) { f.Method("StartHiding", &TipsShow::StartHiding); }

    void OnEnable() override {}
    void StartHiding();

private:
    platform::Routine HideLater();
};

}  // namespace game

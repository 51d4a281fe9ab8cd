#pragma once
// Brings a button in from nothing, pulses it while it waits, and takes it away again. The button starts
// invisible (scale 0) when the scene starts and stays so until Open.
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"

namespace game {

class BtnAnimation final : public platform::Component {
public:
    platform::Ease ease = platform::Ease::OutBack;

    static void Describe(platform::FieldList<BtnAnimation>& f) {
        f.Add("ease", &BtnAnimation::ease)
            .Method("Open", &BtnAnimation::Open)
            .Method("Close", &BtnAnimation::Close)
            .Method("Continue", &BtnAnimation::Continue);
    }

    void Start() override;
    void Open();
    void Close();
    // An endless pulse that begins once Open has had its time.
    void Continue();
};

}  // namespace game

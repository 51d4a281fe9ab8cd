#pragma once
// The gift screen's series of chests. Each opened chest reports here; the third one closes the series:
// the button for moving on comes in and pulses, every chest button is switched off and an interstitial
// is shown. The count starts at 0 with each load of the scene and again after each close.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace game {

class GiftUI final : public platform::Component {
public:
    static constexpr int32_t kSeriesLength = 3;

    int32_t giftCount = 0;                             // chests opened since the last close
    platform::Handle<platform::GameObject> nxtBtn;     // carries a BtnAnimation
    std::vector<platform::Handle<platform::Button>> btns;  // the chests' buttons

    static void Describe(platform::FieldList<GiftUI>& f) {
        f.Add("giftCount", &GiftUI::giftCount)
            .Add("nxtBtn", &GiftUI::nxtBtn)
            .Add("btns", &GiftUI::btns)
            .Method("GiftOpen", &GiftUI::GiftOpen);
    }

    void Start() override;
    // One chest opened.
    void GiftOpen();
};

}  // namespace game

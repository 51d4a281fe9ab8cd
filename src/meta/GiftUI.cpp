/*
 * Counts calls of GiftOpen and closes the series on the call that reaches kSeriesLength, while
 * Start only reports wiring gaps. The handles are resolved again at the moment of use, so a
 * missing button costs its own step and the rest of the close still runs.
 */
#include "meta/GiftUI.h"

#include <string>

#include "core/GameEvents.h"
#include "core/WrapMath.h"
#include "meta/BtnAnimation.h"
#include "platform/log/Log.h"
#include "sdk/MineSDKManager.h"

namespace game {

using platform::Log;

void GiftUI::Start() {
    const std::string where = "GiftUI on \"" + gameObject()->name + "\": ";
    if (!nxtBtn)
        Log::Error(where + "no nxtBtn set; the series closes without a button to move on");
    else if (!nxtBtn->GetComponent<BtnAnimation>())
        Log::Error(where + "nxtBtn \"" + nxtBtn->name + "\" has no BtnAnimation; it will not come in");
    // Collects the indices for a single log line: empty entries 0 and 2 give "0, 2".
    std::string empty;
    for (size_t i = 0; i < btns.size(); ++i)
        if (!btns[i]) empty += (empty.empty() ? "" : ", ") + std::to_string(i);
    if (!empty.empty()) Log::Error(where + "btns entries " + empty + " are empty; they are skipped");
}

void GiftUI::GiftOpen() {
    giftCount = WrapAdd(giftCount, 1);
    // With a length of 3 the calls leave giftCount at 1, 2 and then 0, so the next call starts a
    // new series.
    if (giftCount < kSeriesLength) return;
    giftCount = 0;
    GameEvents::Count("gift_series_closed");
    if (platform::GameObject* go = nxtBtn.Get())
        if (BtnAnimation* anim = go->GetComponent<BtnAnimation>()) {
            anim->Open();
            anim->Continue();
        }
    for (const auto& b : btns)
        if (platform::Button* button = b.Get()) button->SetEnabled(false);
    MineSDKManager::Instance().ShowInters();
}

}  // namespace game

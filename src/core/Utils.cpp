/*
 * Turns coin amounts into short label text and switches canvas groups so that only the chosen
 * screen shows.
 */
#include "core/Utils.h"

#include "platform/ui/CanvasGroup.h"
#include "sdk/MineSDKManager.h"

namespace game {

std::string Utils::FormatAmountString(int32_t amount) {
    if (amount <= 999) return std::to_string(amount);
    if (amount <= 999999) {
        const std::string low = std::to_string(amount);
        // Taking the digits from the text keeps their zeros: 1005 gives "1 005", where 1005 % 1000
        // would give just 5.
        return std::to_string(amount / 1000) + " " + low.substr(low.size() - 3);
    }
    // Tenths of a million or of a billion, truncated; a trailing ".0" is dropped.
    const bool billions = amount >= 1000000000;
    const int32_t unit = billions ? 100000000 : 100000;
    // 1250000 / 100000 = 12 gives "1.2M", 2147483647 / 100000000 = 21 gives "2.1B", and 5000000
    // gives 50, so "5M".
    const int32_t tenths = amount / unit;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + (billions ? "B" : "M");
}

void Utils::EnableCG(platform::CanvasGroup* cg) {
    if (!cg) return;
    cg->alpha = 1.0f;
    cg->interactable = true;
    cg->blocksRaycasts = true;
}

void Utils::DisableCG(platform::CanvasGroup* cg) {
    if (!cg) return;
    cg->alpha = 0.0f;
    cg->interactable = false;
    // An invisible group would still catch pointer hits if this stayed on.
    cg->blocksRaycasts = false;
}

void Utils::HideAllCGs(const std::vector<platform::Handle<platform::CanvasGroup>>& cgs,
                       const platform::CanvasGroup* toShow) {
    for (const auto& h : cgs) {
        platform::CanvasGroup* cg = h.Get();
        // With a null toShow every live group is hidden; empty handles match it, and EnableCG
        // skips them.
        if (cg == toShow)
            EnableCG(cg);
        else
            DisableCG(cg);
    }
    MineSDKManager::Instance().ShowBanner("0");
}

}  // namespace game

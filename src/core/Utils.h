#pragma once
// Small shared helpers: the coin-number text and the canvas-group switches that show and hide screens.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {
class CanvasGroup;
}

namespace game {

class Utils {
public:
    // Up to 999: plain digits (negative amounts too, never grouped). Up to 999 999: thousands, a space and
    // the low three digits ("1 005"). Above: a short form that fits a coin label ("1.2M", "2.1B"),
    // truncated so a label never shows more coins than the player has.
    static std::string FormatAmountString(int32_t amount);

    static void EnableCG(platform::CanvasGroup* cg);
    static void DisableCG(platform::CanvasGroup* cg);
    // Shows toShow and hides every other group of cgs, then asks for the banner advert "0".
    static void HideAllCGs(const std::vector<platform::Handle<platform::CanvasGroup>>& cgs,
                           const platform::CanvasGroup* toShow);
};

}  // namespace game

#pragma once
// A sprite drawn over the element's rect, optionally partly filled (progress bars, radial timers).
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

template <class C> class FieldList;

enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {
        {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
};

class Image final : public Graphic {
public:
    std::string sprite;  // sprite name; empty draws a plain rectangle of the colour
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: 0 starts at the bottom, 1 right, 2 top, 3 left.
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // fillAmount limited to 0..1 (the field itself keeps whatever was written).
    float clampedFill() const { return fillAmount < 0.0f ? 0.0f : fillAmount > 1.0f ? 1.0f : fillAmount; }

    static void Describe(FieldList<Image>& f);
};

}  // namespace platform

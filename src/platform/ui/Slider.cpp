/*
 * Holds one float and shows it as a fraction of the range on whichever fill and handle parts are
 * linked. Setters pass the input through Constrain, store it, then update the parts. Reads
 * constrain again, because Describe exposes value_ to loaded data and the limits are public, so
 * the stored number may not fit the present range.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"

namespace platform {

float Slider::Constrain(float v) const {
    // NaN fails every comparison, so clamp would let it through.
    if (std::isnan(v)) v = minValue;
    // Ordering the limits keeps clamp's requirement of lo <= hi when a range is reversed, such as
    // 10..0.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return Constrain(value_); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // The signed span makes reversed ranges work: from 10 to 0, value 8 gives -2 / -10 = 0.2.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
    const float before = value();
    value_ = Constrain(v);
    UpdateVisuals();
    // Compares constrained values: in 0..1 at value 1, SetValue(5) stores 1 again and fires
    // nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Refresh() { SetValueWithoutNotify(value_); }

void Slider::Awake() { Refresh(); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (Image* img = fillImage.Get()) img->fillAmount = t;
    if (RectTransform* fill = fillRect.Get()) fill->anchorMax.x = t;
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::Describe(FieldList<Slider>& f) {
    f.Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("value", &Slider::value_)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Add("interactable", &Slider::interactable)
        .Add("fillRect", &Slider::fillRect)
        .Add("fillImage", &Slider::fillImage)
        .Add("handleRect", &Slider::handleRect)
        .Add("onValueChanged", &Slider::onValueChanged);
}

}  // namespace platform

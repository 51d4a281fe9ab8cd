#pragma once
// A value between minValue and maxValue shown as a fill and a handle; used as a progress bar here, so it
// does not follow drags. The value is always clamped to the range (and rounded with wholeNumbers).
//
// Showing the value: fillImage gets fillAmount = the normalised value; fillRect gets anchorMax.x = the
// normalised value (lay it out stretched over the fill area from anchorMin.x 0); handleRect gets
// anchorMin.x = anchorMax.x = the normalised value.
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Slider final : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = false;
    Handle<RectTransform> fillRect;
    Handle<Image> fillImage;
    Handle<RectTransform> handleRect;
    ValueEvent<float> onValueChanged;

    float value() const;
    // Clamps (and rounds), updates the fill and handle, and fires onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Re-shows the value after minValue, maxValue or wholeNumbers changed.
    void Refresh();

    void Awake() override;

    static void Describe(FieldList<Slider>& f);

private:
    float Constrain(float v) const;
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace platform

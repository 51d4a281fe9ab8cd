/*
 * Keeps a boolean and mirrors it onto the linked graphic, at Awake and after each set; clicks go
 * through SetIsOn, so they notify.
 */
#include "platform/ui/Toggle.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    ApplyGraphic();
    // Runs last, so listeners already see the new state and graphic.
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ApplyGraphic();
}

void Toggle::Awake() { ApplyGraphic(); }

void Toggle::OnPointerClick() { SetIsOn(!isOn_); }

void Toggle::ApplyGraphic() {
    if (Image* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Describe(FieldList<Toggle>& f) {
    DescribeSelectable(f);
    f.Add("isOn", &Toggle::isOn_).Add("graphic", &Toggle::graphic).Add("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace platform

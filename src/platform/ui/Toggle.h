#pragma once
// An on/off switch. A click flips it; every change of the value fires onValueChanged with the new value.
// The graphic (the check mark) is enabled exactly while the toggle is on.
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Toggle final : public Selectable {
public:
    Handle<Image> graphic;
    ValueEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;

    static void Describe(FieldList<Toggle>& f);

protected:
    void OnPointerClick() override;

private:
    void ApplyGraphic();
    bool isOn_ = true;
};

}  // namespace platform

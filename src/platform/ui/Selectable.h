#pragma once
// Base of the controls that take a press (Button, Toggle, InputField). The UI system presses the nearest
// enabled Selectable on or above the graphic under the finger, and clicks it when the finger lifts over
// the same control; it only does so while the control is interactable (its own flag, every canvas group
// above it, and active and enabled). The tint colours are for the renderer, applied to targetGraphic (or
// to the Image on the same object when none is set).
#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace platform {

template <class C> class FieldList;

class Selectable : public Component {
public:
    bool interactable = true;
    Handle<Image> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Own flag, canvas groups above, active and enabled.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    Color CurrentTint() const;

    void OnDisable() override { pressed_ = false; }

    // The fields every control shares; each control's Describe starts with this.
    template <class T>
    static void DescribeSelectable(FieldList<T>& f) {
        f.template Add<bool>("interactable", &T::interactable)
            .template Add<Handle<Image>>("targetGraphic", &T::targetGraphic)
            .template Add<Color>("normalColor", &T::normalColor)
            .template Add<Color>("pressedColor", &T::pressedColor)
            .template Add<Color>("disabledColor", &T::disabledColor);
    }

protected:
    Selectable() = default;
    friend class UISystem;
    // A completed press (down and up over this control) while it is interactable.
    virtual void OnPointerClick() = 0;

private:
    bool pressed_ = false;
};

}  // namespace platform

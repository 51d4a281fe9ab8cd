/*
 * Combines a control's own flag with its surroundings to decide whether it takes presses and which
 * tint it shows.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveState(*gameObject()).interactable;
}

Color Selectable::CurrentTint() const {
    // Checked first, so a control locked mid-press shows as disabled.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace platform

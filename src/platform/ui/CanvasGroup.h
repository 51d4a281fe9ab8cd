#pragma once
// Fades and locks a whole subtree of UI: alpha multiplies down the hierarchy, interactable and
// blocksRaycasts are ANDed with the groups above unless a group sets ignoreParentGroups. A screen is
// hidden with alpha 0, interactable false, blocksRaycasts false; alpha alone never stops a press.
#include "platform/scene/Component.h"

namespace platform {

class GameObject;
template <class C> class FieldList;

// What the groups on an object and above it add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of every enabled group on `go` and its ancestors.
    static GroupState EffectiveState(const GameObject& go);
    // Folds the enabled groups of `go` itself into the state inherited from its parent.
    static GroupState Combine(const GroupState& parent, const GameObject& go);

    static void Describe(FieldList<CanvasGroup>& f);
};

}  // namespace platform

/*
 * Works out how faded and locked a UI object is by folding the enabled groups along its parent
 * chain. EffectiveState collects the chain and passes each object's result to Combine as the
 * parent state of the next one down. Combine needs nothing but that state, so code already walking
 * the tree downwards can call it per object.
 */
#include "platform/ui/CanvasGroup.h"

#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace platform {

GroupState CanvasGroup::Combine(const GroupState& parent, const GameObject& go) {
    std::vector<const CanvasGroup*> groups;
    bool ignoreParents = false;
    for (const auto& c : go.components())
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
            groups.push_back(g);
            ignoreParents = ignoreParents || g->ignoreParentGroups;
        }
    // An object without enabled groups passes the inherited state on untouched.
    if (groups.empty()) return parent;
    // One ignoring group drops the inherited state for all groups on the object, hence the
    // gathering pass first. With parent alpha 0.5 and groups of 0.5 and 0.8 the result is 0.2, or
    // 0.4 when either ignores parents.
    GroupState s = ignoreParents ? GroupState{} : parent;
    for (const CanvasGroup* g : groups) {
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

GroupState CanvasGroup::EffectiveState(const GameObject& go) {
    // Collect the chain, then fold from the top so ignoreParentGroups cuts off what is above it.
    std::vector<const GameObject*> chain;
    for (const Transform* t = &go.transform(); t; t = t->parent()) chain.push_back(t->gameObject());
    GroupState s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Combine(s, **it);
    return s;
}

void CanvasGroup::Describe(FieldList<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha)
        .Add("interactable", &CanvasGroup::interactable)
        .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace platform

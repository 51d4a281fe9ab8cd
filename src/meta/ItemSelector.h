#pragma once
// Shows one randomly chosen variant of a scenery piece, drawn anew each time such an object is created.
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace game {

class ItemSelector final : public platform::Component {
public:
    std::vector<platform::Handle<platform::GameObject>> wallCubes;  // the variants

    static void Describe(platform::FieldList<ItemSelector>& f) { f.Add("wallCubes", &ItemSelector::wallCubes); }

    void Awake() override;
};

}  // namespace game

#pragma once
// Shows the model of the character in use (stored under "ITEMSELECTED") and hides the others; one model
// per character, in the shop's catalogue order. A stored choice outside the list shows character 0.
#include <cstdint>
#include <vector>

#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace game {

class CharterSelector final : public platform::Component {
public:
    int32_t currentCharIndex = 0;
    std::vector<platform::Handle<platform::GameObject>> charctersTypes;

    static void Describe(platform::FieldList<CharterSelector>& f) {
        f.Add("currentCharIndex", &CharterSelector::currentCharIndex)
            .Add("charctersTypes", &CharterSelector::charctersTypes);
    }

    void Start() override;
};

}  // namespace game

#pragma once
// One character of the shop's catalogue, in shop order. Its name is also the stored key of its bought
// flag; a price of 0 makes it always available.
#include <cstdint>
#include <string>

#include "platform/data/TypeRegistry.h"

namespace game {

struct CharacterBlueprint {
    std::string name;
    int32_t index = 0;  // position number as the scene numbers it; nothing reads it
    int32_t price = 0;
    bool isUnlocked = false;  // bought or free, worked out when the shop opens

    static void Describe(platform::FieldList<CharacterBlueprint>& f) {
        f.Add("name", &CharacterBlueprint::name)
            .Add("index", &CharacterBlueprint::index)
            .Add("price", &CharacterBlueprint::price)
            .Add("isUnlocked", &CharacterBlueprint::isUnlocked);
    }
};

}  // namespace game

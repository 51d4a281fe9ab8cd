#pragma once
// One authored level's road without its finish: the chunk templates in the order they are laid.
#include <vector>

#include "platform/data/TypeRegistry.h"

namespace game {

struct LevelSequence {
    std::vector<platform::TemplateRef> chunks;

    static void Describe(platform::FieldList<LevelSequence>& f) { f.Add("chunks", &LevelSequence::chunks); }
};

}  // namespace game

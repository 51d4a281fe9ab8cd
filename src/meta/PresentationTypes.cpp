#include "meta/MetaTypes.h"

#include "platform/data/TypeRegistry.h"

namespace game {

// The theme look and the presentation animations.
void RegisterPresentationTypes() {
    auto& r = platform::TypeRegistry::Get();
    (void)r;
}

}  // namespace game

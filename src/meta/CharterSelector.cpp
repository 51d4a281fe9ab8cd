/*
 * Shows one character model at start by hiding the whole list and then activating the stored
 * choice. It resolves that choice through CharacterShop::SelectedIndex, so shop and game treat an
 * out-of-range value alike.
 */
#include "meta/CharterSelector.h"

#include <string>

#include "core/ProgressStore.h"
#include "meta/CharacterShop.h"
#include "platform/log/Log.h"

namespace game {

using platform::Log;

void CharterSelector::Start() {
    const std::string where = "CharterSelector on \"" + gameObject()->name + "\": ";
    const int32_t count = static_cast<int32_t>(charctersTypes.size());
    if (count == 0) Log::Error(where + "charctersTypes is empty; no character is shown");
    const int32_t stored = ProgressStore::Get(ProgressStore::ITEMSELECTEDKEY);
    // For an empty list this is 0 too, which is why the list is indexed only after a count check.
    currentCharIndex = CharacterShop::SelectedIndex(count);
    if (count > 0 && stored != currentCharIndex)
        Log::Error(where + "stored ITEMSELECTED " + std::to_string(stored) + " is outside the " +
                   std::to_string(count) + " charctersTypes; showing character 0");
    // The chosen model is hidden here as well, so it must be activated after this loop.
    for (size_t i = 0; i < charctersTypes.size(); ++i) {
        if (platform::GameObject* go = charctersTypes[i].Get())
            go->SetActive(false);
        else
            Log::Error(where + "charctersTypes[" + std::to_string(i) + "] is empty");
    }
    if (count > 0)
        if (platform::GameObject* go = charctersTypes[currentCharIndex].Get()) go->SetActive(true);
}

}  // namespace game

#pragma once
// The one check every theme component makes before it picks entry [index] of a per-theme list: the list
// must hold an entry for each of the five themes (and for the index, which the scenery shortcut may push
// past four). A short list gets one error line naming the object and the list, and nothing is taken from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"

namespace game {

inline constexpr size_t kThemeCount = 5;

template <class T>
const T* ThemeEntry(const platform::Component& owner, const char* typeName, const char* listName,
                    const std::vector<T>& list, int32_t index) {
    if (list.size() >= kThemeCount && index >= 0 && static_cast<size_t>(index) < list.size()) return &list[index];
    platform::Log::Error(std::string(typeName) + " on \"" + owner.name() + "\": " + listName + " has " +
                         std::to_string(list.size()) + " entries, needs one per theme (5) and one for index " +
                         std::to_string(index) + "; nothing applied from it");
    return nullptr;
}

}  // namespace game

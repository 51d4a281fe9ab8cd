/*
 * On Awake, picks one entry of wallCubes at random, switches the listed objects off and then the
 * picked one on.
 */
#include "meta/ItemSelector.h"

#include <cstdint>
#include <string>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/Random.h"

namespace game {

void ItemSelector::Awake() {
    if (wallCubes.empty()) {
        platform::Log::Error("ItemSelector on \"" + gameObject()->name + "\": wallCubes is empty");
        return;
    }
    // The pick is used as an index, so the upper bound has to be exclusive: 3 entries allow 0 to
    // 2.
    const int32_t pick = engine().random().Range(0, static_cast<int32_t>(wallCubes.size()));
    for (const auto& h : wallCubes)
        if (platform::GameObject* go = h.Get()) go->SetActive(false);
    // This must follow the loop, which switches off the picked object as well.
    if (platform::GameObject* go = wallCubes[pick].Get())
        go->SetActive(true);
    else
        platform::Log::Error("ItemSelector on \"" + gameObject()->name + "\": wallCubes[" + std::to_string(pick) +
                             "] is empty");
}

}  // namespace game

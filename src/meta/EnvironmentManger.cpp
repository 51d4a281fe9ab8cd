/*
 * Awake copies the stored theme index and the list size into fields, then ChangeEnvironemnt
 * switches the scenery to match. Update changes only that copy before running the same switch
 * again.
 */
#include "meta/EnvironmentManger.h"

#include "core/DevKeys.h"
#include "core/ProgressStore.h"
#include "meta/ThemeList.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace game {

void EnvironmentManger::ResetStatics() { instance.Reset(); }

void EnvironmentManger::Awake() {
    // A second manager does not take over a slot already held, yet it still sets up its own
    // scenery below.
    if (!instance) instance = this;
    length = static_cast<int32_t>(sideEnvironment.size());
    indexCount = ProgressStore::GetThemeIndex();
    ChangeEnvironemnt();
}

void EnvironmentManger::Update() {
    // N is a desktop testing shortcut, so it is a developer key.
    if (!DevKeys::Enabled() || !engine().input().GetKeyDown(platform::Key::N)) return;
    ++indexCount;
    // With five sets, index 4 steps to 5 and wraps to 0.
    if (indexCount >= length) indexCount = 0;
    ChangeEnvironemnt();
}

void EnvironmentManger::ChangeEnvironemnt() {
    // Looked up before anything is hidden, so without a usable entry the scenery stays as it was.
    const auto* shown = ThemeEntry(*this, "EnvironmentManger", "sideEnvironment", sideEnvironment, indexCount);
    if (!shown) return;
    for (const auto& set : sideEnvironment)
        if (platform::GameObject* go = set.Get()) go->SetActive(false);
    if (platform::GameObject* go = shown->Get())
        go->SetActive(true);
    else
        platform::Log::Error("EnvironmentManger on \"" + name() + "\": sideEnvironment entry " +
                             std::to_string(indexCount) + " is empty");
}

}  // namespace game

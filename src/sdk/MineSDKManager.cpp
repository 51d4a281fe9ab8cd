#include "sdk/MineSDKManager.h"

#include <string>

#include "core/GameEvents.h"
#include "meta/ShockButton.h"
#include "platform/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"

namespace game {

const char* HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return "Selection";
        case HapticKind::Success: return "Success";
        case HapticKind::Warning: return "Warning";
        case HapticKind::Failure: return "Failure";
        case HapticKind::LightImpact: return "LightImpact";
        case HapticKind::MediumImpact: return "MediumImpact";
        case HapticKind::HeavyImpact: return "HeavyImpact";
        case HapticKind::None: return "None";
    }
    return "None";
}

MineSDKManager& MineSDKManager::Instance() {
    static MineSDKManager manager;
    return manager;
}

// Keeps the most recent requests only, so a long session does not grow the list without end.
void MineSDKManager::Record(Request r) {
    constexpr size_t kKept = 256;
    if (requests_.size() >= kKept) requests_.erase(requests_.begin(), requests_.begin() + kKept / 2);
    requests_.push_back(std::move(r));
}

void MineSDKManager::ShowInters() { Record({"Inters", ""}); }
void MineSDKManager::ShowBanner(const std::string& id) { Record({"Banner", id}); }
void MineSDKManager::ShowBigNative() { Record({"BigNative", ""}); }
void MineSDKManager::ShowSplash() { Record({"Splash", ""}); }

void MineSDKManager::ShowReward(const std::function<void()>& action) {
    Record({"Reward", ""});
    if (action) {
        GameEvents::Count("adverts_watched");
        action();
    }
}

void MineSDKManager::ShowHiddenVideo(const std::function<void()>& action) {
    Record({"HiddenVideo", ""});
    if (action) {
        GameEvents::Count("adverts_watched");
        action();
    }
}

void MineSDKManager::Shock(HapticKind kind) {
    if (!ShockButton::state) return;
    // One line per bullet hit: chatter that only a developer asks for (--verbose).
    platform::Log::Debug(std::string("震动") + HapticKindName(kind));
    if (platform::Engine* engine = platform::Engine::CurrentOrNull())
        engine->haptics().Play(static_cast<int>(kind));
}

}  // namespace game

/*
 * Reads the stored level first, since that one value is both kept in the field and sent, as
 * decimal text, with the event.
 */
#include "sdk/GAManager.h"

#include <string>

#include "core/ProgressStore.h"
#include "platform/Engine.h"
#include "sdk/MineSDKManager.h"

namespace game {

void GAManager::Awake() {
    level = ProgressStore::GetLevel();
    analytics::AnalyticsClient& client = analytics::AnalyticsClient::Instance();
    client.Initialize(engine().settings());
    client.AddProgressionEvent(LevelComplete, std::to_string(level));
    MineSDKManager::Instance().ShowBanner("0");
}

}  // namespace game

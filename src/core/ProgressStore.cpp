/*
 * Passes reads and writes straight to the current engine's settings store, so an Engine must exist
 * before these calls.
 */
#include "core/ProgressStore.h"

#include "platform/Engine.h"
#include "platform/settings/SettingsStore.h"

namespace game {

int32_t ProgressStore::Get(const std::string& key) { return platform::Engine::Current().settings().GetInt(key); }

void ProgressStore::Set(const std::string& key, int32_t value) {
    platform::Engine::Current().settings().SetInt(key, value);
}

void ProgressStore::Save() { platform::Engine::Current().settings().Flush(); }

}  // namespace game

#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cassert>

namespace platform {

SettingsStore::~SettingsStore() = default;

int32_t SettingsStore::GetInt(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? 0 : it->second.value;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    auto it = values.find(key);
    if (it != values.end()) {
        // The cache always equals what is stored plus the pending changes, so an equal value needs no write.
        if (it->second.value == value) return;
        it->second.value = value;
    } else {
        it = values.emplace(std::string(key), Entry{value, false}).first;
        if (!deletedKeys.empty()) {
            if (auto deleted = deletedKeys.find(key); deleted != deletedKeys.end())
                deletedKeys.erase(deleted);
        }
    }
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirtyEntries.push_back(it);
    }
}

bool SettingsStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) {
        if (it->second.dirty) dirtyEntries.erase(std::find(dirtyEntries.begin(), dirtyEntries.end(), it));
        values.erase(it);
    }
    // Deleted even when not cached: the backend may hold a row it refused to load (a bad value).
    if (!deleteAllPending) deletedKeys.emplace(key);
}

void SettingsStore::DeleteAll() {
    values.clear();
    dirtyEntries.clear();
    deletedKeys.clear();
    deleteAllPending = true;
}

std::vector<std::pair<std::string, int32_t>> SettingsStore::All() const {
    std::vector<std::pair<std::string, int32_t>> all;
    all.reserve(values.size());
    for (const auto& [key, entry] : values) all.emplace_back(key, entry.value);
    return all;
}

void SettingsStore::Flush() {
    if (!HasPendingChanges()) return;
    scratch.deleteAll = deleteAllPending;
    scratch.deletes.assign(deletedKeys.begin(), deletedKeys.end());
    scratch.upserts.clear();
    for (Map::iterator it : dirtyEntries) {
        assert(it->second.dirty);
        scratch.upserts.emplace_back(it->first, it->second.value);
    }
    if (!WriteChanges(scratch)) return;
    ++flushWrites;
    deleteAllPending = false;
    deletedKeys.clear();
    for (Map::iterator it : dirtyEntries) it->second.dirty = false;
    dirtyEntries.clear();
}

void SettingsStore::LoadValue(std::string key, int32_t value) {
    values.insert_or_assign(std::move(key), Entry{value, false});
}

}  // namespace platform

/*
 * Caches integer settings in a sorted map and gathers edits in dirtyEntries, deletedKeys and
 * deleteAllPending. The editing methods keep these three consistent, so a key set after being
 * deleted becomes an upsert and a key deleted after being set becomes a delete. Flush turns them
 * into one batch for WriteChanges and clears them only on success. Text records bypass the pending
 * state: each call checks the table name, then goes straight to WriteText or ReadTexts.
 */
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cassert>

#include "platform/log/Log.h"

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
        // The upsert replaces whatever row is stored, so a delete still pending for this key is
        // redundant and would put the key in the batch twice.
        if (!deletedKeys.empty()) {
            if (auto deleted = deletedKeys.find(key); deleted != deletedKeys.end())
                deletedKeys.erase(deleted);
        }
    }
    // The flag keeps an entry listed once: setting a key to 1, 2 and then 3 between flushes adds
    // one iterator, and Flush writes 3.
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

// dirtyEntries holds iterators into values, so both must be emptied together. Keys set afterwards
// survive the flush because the table is cleared before the upserts.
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
    // On failure the flags and lists stay untouched, so the next Flush rebuilds the batch with any
    // newer values.
    if (!WriteChanges(scratch)) return;
    ++flushWrites;
    ++backendWrites;
    deleteAllPending = false;
    // The views in scratch.deletes point into this set, so it can be cleared only after
    // WriteChanges returns.
    deletedKeys.clear();
    for (Map::iterator it : dirtyEntries) it->second.dirty = false;
    dirtyEntries.clear();
}

// Call before any edits: this resets the dirty flag, which Flush asserts for each listed entry.
void SettingsStore::LoadValue(std::string key, int32_t value) {
    values.insert_or_assign(std::move(key), Entry{value, false});
}

bool SettingsStore::ValidTableName(std::string_view table) {
    if (table.empty() || table.size() > 48) return false;
    for (char c : table)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    std::string lower(table);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // SQLite ignores case in table names, so "Settings" would reach the integer table. The
    // "sqlite_" prefix is reserved by SQLite; elsewhere in a name it is accepted.
    return lower != "settings" && lower.rfind("sqlite_", 0) != 0;
}

namespace {
bool CheckTableName(std::string_view table) {
    if (SettingsStore::ValidTableName(table)) return true;
    Log::Error("settings: \"" + std::string(table) + "\" is not a usable name for a text table");
    return false;
}
}  // namespace

bool SettingsStore::SetText(std::string_view table, std::string_view key, std::string_view value) {
    if (!CheckTableName(table) || !WriteText(std::string(table), key, value)) return false;
    ++backendWrites;
    return true;
}

std::optional<std::string> SettingsStore::GetText(std::string_view table, std::string_view key) const {
    if (!CheckTableName(table)) return std::nullopt;
    // Reads the whole table to find one key; for several keys, a single Texts call is cheaper.
    const auto rows = ReadTexts(std::string(table));
    auto it = rows.find(key);
    if (it == rows.end()) return std::nullopt;
    return it->second;
}

bool SettingsStore::DeleteText(std::string_view table, std::string_view key) {
    // nullopt is what tells WriteText to delete. Removing an absent key still succeeds and counts
    // as a backend write.
    if (!CheckTableName(table) || !WriteText(std::string(table), key, std::nullopt)) return false;
    ++backendWrites;
    return true;
}

std::vector<std::pair<std::string, std::string>> SettingsStore::Texts(std::string_view table) const {
    if (!CheckTableName(table)) return {};
    const auto rows = ReadTexts(std::string(table));
    return {rows.begin(), rows.end()};
}

bool SettingsStore::WriteText(const std::string& table, std::string_view key,
                              const std::optional<std::string_view>& value) {
    auto& rows = memoryTexts[table];
    if (value)
        rows[std::string(key)] = std::string(*value);
    else if (auto it = rows.find(key); it != rows.end())
        rows.erase(it);
    return true;
}

std::map<std::string, std::string, std::less<>> SettingsStore::ReadTexts(const std::string& table) const {
    auto it = memoryTexts.find(table);
    return it == memoryTexts.end() ? std::map<std::string, std::string, std::less<>>{} : it->second;
}

}  // namespace platform

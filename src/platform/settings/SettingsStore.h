#pragma once
// The player's progress: 32-bit signed integers under text keys.
//
// A store keeps every value in memory; reads never touch the disk and a write is visible to the next read
// at once. Writes and deletions are remembered as pending changes until Flush, which the game calls at
// the end of every frame, on pause and on quit. Flush hands the pending changes to the backend in one
// piece (SqliteSettingsStore writes them in one transaction) and costs next to nothing when nothing
// changed. Setting a key to the value it already holds is not a change.
//
// MemorySettingsStore keeps nothing beyond the process and is meant for unit tests.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore();

    int32_t GetInt(std::string_view key) const;  // 0 when absent
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::pair<std::string, int32_t>> All() const;  // sorted by key

    // Writes the pending changes. If the backend fails they stay pending and the next Flush tries again.
    virtual void Flush();
    bool HasPendingChanges() const {
        return deleteAllPending || !dirtyEntries.empty() || !deletedKeys.empty();
    }

    // Number of flushes that handed changes to the backend and succeeded (tests use it to see that an
    // unchanged store writes nothing).
    int FlushWrites() const { return flushWrites; }
    // Counts every write that reached the backend: flushes that wrote something and text writes. A host
    // that keeps the file somewhere of its own (the web page's persistent storage) copies it out when
    // this moves.
    uint64_t BackendWrites() const { return backendWrites; }

    // Text records beside the integer settings, in tables of their own, for what is not a setting: a
    // copy of a cloud archive, analytics events waiting for a transport, a service's configuration.
    // A write goes to the backend at once (not at the next Flush) and returns false when it could not
    // be made durable. Table names are chosen by code (letters, digits and "_", at most 48, not
    // "settings"); a bad one is refused with an error line. Keys and values are any UTF-8 text.
    bool SetText(std::string_view table, std::string_view key, std::string_view value);
    std::optional<std::string> GetText(std::string_view table, std::string_view key) const;
    bool DeleteText(std::string_view table, std::string_view key);
    std::vector<std::pair<std::string, std::string>> Texts(std::string_view table) const;  // sorted by key
    static bool ValidTableName(std::string_view table);

protected:
    // What one Flush has to write, in this order: clear the table if deleteAll, remove deletes, then
    // insert or replace upserts. The views point into the store and stay valid for the call; each key
    // appears at most once.
    struct PendingChanges {
        bool deleteAll = false;
        std::vector<std::string_view> deletes;
        std::vector<std::pair<std::string_view, int32_t>> upserts;
    };
    // Returns false when nothing was written; the changes then remain pending.
    virtual bool WriteChanges(const PendingChanges& changes) = 0;

    // Fills the cache from the backend when it opens, without making the value pending.
    void LoadValue(std::string key, int32_t value);

    // The backend of the text tables. This default keeps them in memory (MemorySettingsStore).
    virtual bool WriteText(const std::string& table, std::string_view key, const std::optional<std::string_view>& value);
    virtual std::map<std::string, std::string, std::less<>> ReadTexts(const std::string& table) const;

private:
    struct Entry {
        int32_t value = 0;
        bool dirty = false;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    Map values;
    // Written since the last flush, in the order first written. Map iterators stay valid until their
    // own entry is erased, and DeleteKey takes an entry out of this list before erasing it.
    std::vector<Map::iterator> dirtyEntries;
    std::set<std::string, std::less<>> deletedKeys;
    bool deleteAllPending = false;
    int flushWrites = 0;
    uint64_t backendWrites = 0;
    PendingChanges scratch;  // reused between flushes so a busy frame allocates nothing new
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> memoryTexts;
};

class MemorySettingsStore final : public SettingsStore {
protected:
    bool WriteChanges(const PendingChanges&) override { return true; }
};

}  // namespace platform

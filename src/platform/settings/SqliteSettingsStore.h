#pragma once
// The settings store on disk: one SQLite file with the table
//     settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)
// and, made when first written, one table per text table: <name>(key TEXT PRIMARY KEY, value TEXT NOT
// NULL). Text writes are single statements, durable when they return; a text table of the wrong shape is
// reported and left alone (its reads come back empty, its writes fail).
//
// Open loads every row into the cache, so reads never touch the disk. Flush writes the pending changes
// in one transaction through statements prepared once at open (keys come from data files, so values are
// only ever bound, never put into SQL text). The file runs in WAL mode with synchronous=NORMAL: a commit
// costs no sync, and a process killed mid-write leaves the file as of the last finished flush.
//
// Nothing from the disk can stop the game. A row whose value is not a 32-bit integer is logged and
// skipped. A file that is not a database, fails the quick integrity check or has a differently shaped
// table is logged in one error line, moved aside as "<path>.corrupt-<date>-<time>" (never overwriting or
// deleting anything, its -wal and -journal files with it), and a fresh database takes its place. A good
// file is never moved: one that cannot be written (a read-only folder or file) is read and its values
// kept in memory. A write lock that another process takes while the game runs leaves the values in
// memory and pending, said in one line, and a later flush writes them. A file that another process holds
// so that it cannot even be read at open (a second at most is waited for) is left as it is: the session
// runs from defaults in memory and never writes them over the saved progress. If nothing works, the
// store keeps values in memory only for this session.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/settings/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteSettingsStore final : public SettingsStore {
public:
    // Never returns null. Creates the parent folder when missing.
    static std::unique_ptr<SqliteSettingsStore> Open(const std::string& path);

    // Flushes what is still pending, then closes the file.
    ~SqliteSettingsStore() override;

    // False when the file could not be used and values live in memory only.
    bool IsPersistent() const { return db != nullptr; }
    const std::string& Path() const { return path; }

protected:
    bool WriteChanges(const PendingChanges& changes) override;
    bool WriteText(const std::string& table, std::string_view key,
                   const std::optional<std::string_view>& value) override;
    std::map<std::string, std::string, std::less<>> ReadTexts(const std::string& table) const override;

private:
    explicit SqliteSettingsStore(std::string path);
    // Opens and checks the file, loads its rows and takes it into use; false when values stay in memory.
    bool Connect();
    bool PrepareStatements();
    void Close();
    bool FailWrite();
    // Creates the text table when missing; false (logged once per table) when it cannot be used.
    bool EnsureTextTable(const std::string& table) const;

    std::string path;
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteEvery = nullptr;
    bool writeFailing = false;  // a failing disk is reported once, not every frame
    mutable std::set<std::string, std::less<>> textTablesReady;
    mutable std::set<std::string, std::less<>> textTablesBroken;
};

}  // namespace platform

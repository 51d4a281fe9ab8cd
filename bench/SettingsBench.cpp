// Cost of the settings store's end-of-frame flush against SQLite used directly: the store must stay
// within 1.5x of the same upserts in one transaction with the same journal settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/settings/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

// Scratch directory for one benchmark. The process id in its name keeps simultaneous runs apart,
// and leftovers under the same name are cleared first. Declare it before the store that uses it:
// locals are destroyed in reverse order, so the store goes before its directory is removed.
class BenchDir {
public:
    explicit BenchDir(const char* name)
        : path(fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("upgrade_level_" + std::to_string(i));
    return keys;
}

void BM_SettingsFlush1000(benchmark::State& state) {
    BenchDir dir("settings-bench-store");
    auto store = platform::SqliteSettingsStore::Open((dir.path / "settings.db").string());
    const std::vector<std::string> keys = Keys();
    int32_t round = 0;
    for (auto _ : state) {
        round = (round + 1) % 1000000;  // every value differs from the stored one
        // Each round writes its own block of values: round 1 gives 1000 to 1999, round 2 gives
        // 2000 to 2999. The wrap at 1000000 caps the value at 999,999,999, which fits an int32_t.
        for (int i = 0; i < kKeys; ++i) store->SetInt(keys[i], round * kKeys + i);
        store->Flush();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SettingsFlush1000)->Unit(benchmark::kMicrosecond);

void BM_SqliteDirect1000(benchmark::State& state) {
    BenchDir dir("settings-bench-direct");
    sqlite3* db = nullptr;
    sqlite3_open((dir.path / "settings.db").string().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);",
                 nullptr, nullptr, nullptr);
    // Prepared once, outside the timed loop, so an iteration pays for binding and stepping but not
    // for parsing SQL.
    sqlite3_stmt *begin, *commit, *upsert;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    const std::vector<std::string> keys = Keys();
    int32_t round = 0;
    for (auto _ : state) {
        round = (round + 1) % 1000000;
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (int i = 0; i < kKeys; ++i) {
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so keys
            // must stay unchanged while the statement can still use it.
            sqlite3_bind_text(upsert, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, round * kKeys + i);
            sqlite3_step(upsert);
            // A reset readies the statement for its next run but keeps its bindings; both are
            // overwritten on the next pass.
            sqlite3_reset(upsert);
        }
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(commit);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
    // Statements go first: sqlite3_close refuses with SQLITE_BUSY while any is unfinalized,
    // leaving the connection open.
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteDirect1000)->Unit(benchmark::kMicrosecond);

// The common frame: the game flushes, nothing changed.
void BM_SettingsFlushNoChange(benchmark::State& state) {
    BenchDir dir("settings-bench-idle");
    auto store = platform::SqliteSettingsStore::Open((dir.path / "settings.db").string());
    const std::vector<std::string> keys = Keys();
    // Stored and flushed before timing starts, so the first measured flush already finds nothing
    // new.
    for (int i = 0; i < kKeys; ++i) store->SetInt(keys[i], i);
    store->Flush();
    for (auto _ : state) {
        store->Flush();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SettingsFlushNoChange);

}  // namespace

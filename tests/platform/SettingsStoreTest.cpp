/*
 * Checks the settings store at three levels: behaviour shared by the memory and SQLite stores,
 * what the SQLite store leaves in its file, and how it copes with damaged, unwritable or locked
 * files. The shared tests are typed and run once per factory. The file tests open a store on a
 * path in a fresh TempDir and compare its answers with those of RawDb, a separate connection that
 * sees only committed data. Closing a store also saves its pending changes, so many tests end a
 * scope or call reset() before they look at the file or the log. Read-only folders are tested in a
 * forked child that sends its findings back as text.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The edges of what the store can hold. SQLite integers are 64 bits wide, so a file can contain
// values beyond both.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A fresh folder under the system temp folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        // Three parts keep the name unique: the process id separates test processes running side
        // by side, the counter separates folders within one process, and the random number
        // separates runs that get the same process id.
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() /
               ("settings-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code overloads report through ec instead of throwing, which a destructor must
        // not do. Write permission is added first, because entries cannot be deleted from a folder
        // that lacks it.
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Binary mode keeps the bytes exact for the byte-for-byte comparisons. A file that cannot be
// opened reads as an empty string, so a caller that needs the file to exist has to check for that.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so a store opened afterwards sees
// all the bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The set-aside copies of settings.db in dir, without their -wal, -shm and -journal companions.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    // Entries come in no fixed order, so callers with more than one copy must sort them or tell
    // them apart by content.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        auto endsWith = [&](std::string_view suffix) {
            return name.size() >= suffix.size() &&
                   name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        // The companions carry the same prefix as the copy they belong to, so without this test a
        // copy moved together with its -wal would count as two.
        bool companion = endsWith("-wal") || endsWith("-shm") || endsWith("-journal");
        // rfind with start position 0 can match only at the very beginning, which makes it a
        // prefix test.
        if (name.rfind("settings.db.corrupt-", 0) == 0 && !companion) found.push_back(entry.path());
    }
    return found;
}

// A second, independent connection to the file: what another process (or the game after a crash) sees.
class RawDb {
public:
    // sqlite3_open creates a missing database, so tests also use this class to build files before
    // the store sees them. The timeout makes a statement wait up to two seconds for a lock before
    // it fails.
    explicit RawDb(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 2000);
    }
    // When this is the last connection to a WAL database, closing it folds the log into the main
    // file and removes the -wal and -shm files. Tests that read the raw bytes rely on that and end
    // the scope first.
    ~RawDb() { sqlite3_close(db); }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }
    // Binds the key with its explicit length, so a key with a NUL byte inside is compared in full.
    // An absent row gives nullopt, which stays distinct from a stored 0.
    std::optional<int64_t> Value(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::optional<int64_t> result;
        if (sqlite3_step(s) == SQLITE_ROW) result = sqlite3_column_int64(s, 0);
        // Finalizing ends the read. A statement left open would keep its old snapshot, and later
        // calls on this connection could miss what the store has committed since.
        sqlite3_finalize(s);
        return result;
    }
    int64_t Scalar(const char* sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // A query without a row gives -1, which none of the counts expected in these tests can
        // equal.
        int64_t result = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return result;
    }
    std::string Text(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        std::string result;
        if (sqlite3_step(s) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return result;
    }

private:
    sqlite3* db = nullptr;
};

// ---- Behaviour every store shares, run on both the memory and the SQLite store. ----

struct MemoryFactory {
    TempDir dir;
    std::unique_ptr<SettingsStore> Make() { return std::make_unique<MemorySettingsStore>(); }
};
struct SqliteFactory {
    TempDir dir;
    // Repeated calls open the same path, since the folder belongs to the factory and not to the
    // store.
    std::unique_ptr<SettingsStore> Make() {
        return SqliteSettingsStore::Open((dir.path / "settings.db").string());
    }
};

// The fixture depends on a template parameter, so the test bodies must write this->store for the
// compiler to find the member.
template <class Factory>
class SettingsStoreContract : public testing::Test {
protected:
    // The factory has to be declared before the store: it is needed to make the store, and members
    // are destroyed in reverse, so the store closes its file before the folder is removed.
    Factory factory;
    std::unique_ptr<SettingsStore> store = factory.Make();
};
using Factories = testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(SettingsStoreContract, Factories);

TYPED_TEST(SettingsStoreContract, AbsentKeysReadZeroAndWritesAreVisibleAtOnce) {
    SettingsStore& s = *this->store;
    // GetInt alone cannot tell a missing key from a stored 0, so each state is checked with HasKey
    // too. No Flush is called here: reads must already see pending writes.
    EXPECT_EQ(s.GetInt("coins"), 0);
    EXPECT_FALSE(s.HasKey("coins"));
    s.SetInt("coins", 0);
    EXPECT_TRUE(s.HasKey("coins"));  // a stored zero is still a key
    s.SetInt("coins", -25);
    EXPECT_EQ(s.GetInt("coins"), -25);
    s.SetInt("coins", kMax);
    EXPECT_EQ(s.GetInt("coins"), kMax);
}

TYPED_TEST(SettingsStoreContract, DeletesAndListsSortedByKey) {
    SettingsStore& s = *this->store;
    s.SetInt("b", 2);
    s.SetInt("等级", 3);
    s.SetInt("a", 1);
    s.SetInt("A", 0);
    using List = std::vector<std::pair<std::string, int32_t>>;
    // The order is by bytes, not by alphabet: 'A' is 0x41, 'a' 0x61, 'b' 0x62, and the Chinese key
    // starts with a UTF-8 byte above 0x7F. The keys were set in another order, so the sorting has
    // to come from the store.
    EXPECT_EQ(s.All(), (List{{"A", 0}, {"a", 1}, {"b", 2}, {"等级", 3}}));

    s.DeleteKey("a");
    // Deleting a key that was never set must be harmless: of the four keys only "a" goes, which
    // leaves three.
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a"), 0);
    EXPECT_EQ(s.All().size(), 3u);

    s.DeleteAll();
    EXPECT_TRUE(s.All().empty());
    s.SetInt("b", 5);  // writes after DeleteAll survive its flush
    s.Flush();
    EXPECT_EQ(s.All(), (List{{"b", 5}}));
}

TYPED_TEST(SettingsStoreContract, FlushWritesOnlyWhenSomethingChanged) {
    SettingsStore& s = *this->store;
    // A store that has just been opened has nothing pending, so this flush must not count as a
    // write.
    s.Flush();
    EXPECT_EQ(s.FlushWrites(), 0);
    s.SetInt("coins", 10);
    s.SetInt("level", 2);
    EXPECT_TRUE(s.HasPendingChanges());
    s.Flush();
    EXPECT_EQ(s.FlushWrites(), 1);  // both values in one write
    EXPECT_FALSE(s.HasPendingChanges());
    // Neither this flush nor the one after the repeated value may count, so the total is still 1
    // below.
    s.Flush();
    s.SetInt("coins", 10);  // same value as stored: the game may set it every frame
    s.Flush();
    EXPECT_EQ(s.FlushWrites(), 1);
    s.SetInt("coins", 11);
    s.SetInt("coins", 10);  // changed and changed back still writes: cheap and always correct
    s.Flush();
    EXPECT_EQ(s.FlushWrites(), 2);
}

TYPED_TEST(SettingsStoreContract, TextTablesKeepTextBesideTheIntegersAndRefuseBadNames) {
    SettingsStore& s = *this->store;
    // Reading a table nobody has written to yet gives no value and no rows.
    EXPECT_FALSE(s.GetText("archives", "1").has_value());
    EXPECT_TRUE(s.Texts("archives").empty());
    const std::string tricky = "'); DROP TABLE settings; --";  // data, never SQL
    EXPECT_TRUE(s.SetText("archives", "1", "{\"gameArchive\":\"存档\"}"));
    EXPECT_TRUE(s.SetText("archives", tricky, tricky));
    EXPECT_TRUE(s.SetText("archives", "1", "v2"));  // replaces
    EXPECT_TRUE(s.SetText("analytics_events", "0001", "{}"));
    s.SetInt("coins", 5);
    s.Flush();
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Rows are sorted by key: the apostrophe that starts the tricky key is 0x27 and '1' is 0x31,
    // so the tricky key comes first.
    EXPECT_EQ(s.Texts("archives"), (Rows{{tricky, tricky}, {"1", "v2"}}));
    EXPECT_EQ(s.GetText("analytics_events", "0001"), "{}");
    EXPECT_EQ(s.GetInt("coins"), 5);
    EXPECT_TRUE(s.DeleteText("archives", tricky));
    // Deleting an absent key still returns true, so the result does not tell whether a row was
    // there.
    EXPECT_TRUE(s.DeleteText("archives", "never"));
    EXPECT_EQ(s.Texts("archives"), (Rows{{"1", "v2"}}));

    // The settings table is off limits in both spellings because SQLite ignores case in table
    // names, and names starting with sqlite_ are reserved by SQLite. The others have characters
    // that do not belong in a plain ASCII identifier, or are too long or empty.
    for (const char* bad : {"", "settings", "SETTINGS", "sqlite_master", "a b", "x\"; DROP", "päd",
                            "a123456789012345678901234567890123456789012345678"}) {
        SCOPED_TRACE(bad);
        platform::LogCapture log;
        EXPECT_FALSE(s.SetText(bad, "k", "v"));
        EXPECT_FALSE(s.GetText(bad, "k").has_value());
        // One error for SetText and one for GetText: a bad name is reported on each call, whereas
        // a table of the wrong shape is reported once.
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
    }
    // The refused writes to "settings" must not have reached the integers.
    EXPECT_EQ(s.GetInt("coins"), 5);
}

// ---- The SQLite file. ----

class SettingsSqliteTest : public testing::Test {
protected:
    // dir must come before file, whose initial value is built from it. A store held in a test body
    // is destroyed before the fixture, so the file is closed by the time the folder is deleted.
    TempDir dir;
    // Not const, because some tests point it at another path before they call Open().
    fs::path file = dir.path / "settings.db";
    std::unique_ptr<SqliteSettingsStore> Open() { return SqliteSettingsStore::Open(file.string()); }
};

TEST_F(SettingsSqliteTest, ValuesAndDeletionsPersistAcrossReopen) {
    const std::vector<int32_t> extremes = {kMin, kMin + 1, -1, 0, 1, kMax - 1, kMax};
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        for (size_t i = 0; i < extremes.size(); ++i) store->SetInt("v" + std::to_string(i), extremes[i]);
        store->SetInt("gone", 7);
        // Flushed first so that "gone" really has a row on disk. Without this the set and the
        // delete would cancel out in memory and the test would not show that a deletion reaches
        // the file.
        store->Flush();
        store->DeleteKey("gone");
        store->Flush();
    }
    {
        auto store = Open();
        for (size_t i = 0; i < extremes.size(); ++i)
            EXPECT_EQ(store->GetInt("v" + std::to_string(i)), extremes[i]);
        EXPECT_FALSE(store->HasKey("gone"));
        // Opened while the store still holds the file, which WAL mode allows for readers.
        RawDb raw(file);
        EXPECT_EQ(raw.Value("v0"), int64_t{kMin});
        // A column type in SQLite is only a preference and a row may hold any type, so the stored
        // type is checked row by row.
        EXPECT_EQ(raw.Scalar("SELECT count(*) FROM settings WHERE typeof(value) <> 'integer'"), 0);
        EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");

        store->DeleteAll();
        // Set after DeleteAll and before the flush: both must land in the right order, leaving
        // this single key after the reopen.
        store->SetInt("fresh", 1);
        store->Flush();
    }
    auto store = Open();
    using List = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(store->All(), (List{{"fresh", 1}}));
}

TEST_F(SettingsSqliteTest, TextTablesPersistAndAForeignShapeIsLeftAlone) {
    {
        auto store = Open();
        ASSERT_TRUE(store->SetText("archives", "1", "第一"));
        // No Flush follows, so both values depend on being saved when the store closes at the end
        // of this scope.
        store->SetInt("coins", 3);
    }
    {
        RawDb raw(file);
        EXPECT_EQ(raw.Text("SELECT value FROM archives WHERE key = '1'"), "第一");
        // A valid table, but without the key and value columns that a text table has.
        raw.Exec("CREATE TABLE odd(a INTEGER, b INTEGER)");
    }
    auto store = Open();
    EXPECT_EQ(store->GetText("archives", "1"), "第一");
    EXPECT_EQ(store->GetInt("coins"), 3);
    platform::LogCapture log;
    EXPECT_FALSE(store->SetText("odd", "k", "v"));
    EXPECT_TRUE(store->Texts("odd").empty());
    // The refused SetText and the empty Texts share this one error.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u) << "reported once per table";
    RawDb raw(file);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM odd"), 0);
}

TEST_F(SettingsSqliteTest, PendingValuesAreSavedWhenTheStoreCloses) {
    // The temporary store is destroyed at the end of this statement, so its changes are on disk
    // before the next line opens the file again.
    Open()->SetInt("coins", 42);
    EXPECT_EQ(Open()->GetInt("coins"), 42);
}

TEST_F(SettingsSqliteTest, UnflushedChangesStayOffDiskAndAFlushLandsWhole) {
    auto store = Open();
    store->SetInt("coins", 5);
    store->Flush();

    // A frame's worth of changes, then the process "dies" before the end-of-frame flush.
    store->SetInt("coins", 7);
    // 999 new keys plus "coins" make the 1000 rows expected after the flush.
    for (int i = 0; i < 999; ++i) store->SetInt("item" + std::to_string(i), i);
    RawDb raw(file);
    // The other connection must still see the last flushed state, one row holding 5, and none of
    // the pending changes.
    EXPECT_EQ(raw.Value("coins"), 5);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM settings"), 1);

    store->Flush();
    EXPECT_EQ(raw.Value("coins"), 7);
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM settings"), 1000);
}

TEST_F(SettingsSqliteTest, FlushWithoutChangesTouchesNothing) {
    auto store = Open();
    store->SetInt("coins", 5);
    store->Flush();
    RawDb raw(file);
    // The number only has meaning when compared with an earlier reading on the same connection, so
    // raw stays open for the whole test.
    int64_t version = raw.Scalar("PRAGMA data_version");
    auto size = fs::file_size(file);
    // The size of the log is compared too, because in WAL mode a commit goes there first and can
    // leave the main file unchanged.
    auto walSize = fs::file_size(file.string() + "-wal");
    // Taken after the first real flush, so the loop is measured against it whatever that flush
    // cost.
    int writes = store->FlushWrites();

    for (int frame = 0; frame < 100; ++frame) {
        store->SetInt("coins", 5);
        store->Flush();
    }
    EXPECT_EQ(store->FlushWrites(), writes);
    EXPECT_EQ(raw.Scalar("PRAGMA data_version"), version);  // changes when another connection commits
    EXPECT_EQ(fs::file_size(file), size);
    EXPECT_EQ(fs::file_size(file.string() + "-wal"), walSize);

    store->SetInt("coins", 6);
    store->Flush();
    EXPECT_NE(raw.Scalar("PRAGMA data_version"), version);  // the probe does see real commits
}

TEST_F(SettingsSqliteTest, KeysAreStoredVerbatim) {
    // Quotes, semicolons and "?1" would change a statement built by pasting text together. The key
    // with a NUL inside is given its length, 10, because a string made from the bare literal would
    // stop at "nul".
    const std::vector<std::string> keys = {
        "a'; DROP TABLE settings; --",
        "等级",
        "semi;colon",
        "double\"quote",
        "back\\slash",
        "?1",
        "",
        std::string("nul\0inside", 10),
        "名字 with spaces",
        "line\nbreak",
    };
    {
        auto store = Open();
        // Counting from 100 keeps the expected values away from 0, which a lost key would also
        // read as.
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i) + 100);
        store->Flush();
    }
    auto store = Open();
    // The sizes must match, as a smaller count would mean that two keys were merged or one was cut
    // short.
    ASSERT_EQ(store->All().size(), keys.size());
    RawDb raw(file);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetInt(keys[i]), static_cast<int32_t>(i) + 100) << keys[i];
        EXPECT_EQ(raw.Value(keys[i]), static_cast<int64_t>(i) + 100) << keys[i];
    }
}

TEST_F(SettingsSqliteTest, RowsWithBadValuesAreSkippedWithOneLineEach) {
    {
        RawDb raw(file);
        // The limits sit exactly at the edge: -2147483648 still fits and -2147483649 does not,
        // while 2147483648 is one above the largest value. SQLite keeps 'ten', 1.5 and the blob as
        // they are, even in an INTEGER column.
        raw.Exec(
            "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO settings VALUES ('coins', 12), ('lowest', -2147483648),"
            " ('too_big', 2147483648), ('too_small', -2147483649), ('word', 'ten'), ('half', 1.5),"
            " ('bytes', x'00ff');");
    }
    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins"), 12);
    EXPECT_EQ(store->GetInt("lowest"), kMin);
    // Seven rows less the two good ones leaves five, one line for each.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    for (const char* bad : {"too_big", "too_small", "word", "half", "bytes"}) {
        EXPECT_FALSE(store->HasKey(bad)) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + bad + "\"")) << bad;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2147483648 is outside the 32-bit integer range"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"ten\" is not an integer"));

    // Writing such a key replaces the bad row, and the next start is clean.
    store->SetInt("too_big", 3);
    // The store skipped this row and does not list the key, yet deleting it must still remove the
    // row from the file.
    store->DeleteKey("word");
    store.reset();
    // Cleared after the store has closed, so the count below covers the second open alone.
    log.Clear();
    store = Open();
    EXPECT_EQ(store->GetInt("too_big"), 3);
    // "too_big" was overwritten and "word" deleted, so too_small, half and bytes remain.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

// One way to spoil a settings file. The name becomes part of the test name, so it must be unique
// and made of letters, digits and underscores. make is a plain function pointer, so its lambdas
// cannot capture anything.
struct BrokenFile {
    const char* name;
    void (*make)(const fs::path& file);
};

void WriteGarbage(const fs::path& file) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    WriteBytes(file, bytes);
}
// The connection closes on return, so the file is complete when the test reads its bytes.
void MakeSchema(const fs::path& file, const char* sql) {
    RawDb raw(file);
    raw.Exec(sql);
}
// Builds a real database and then overwrites part of its middle. The start of the file, with the
// SQLite header, stays intact, so it still looks like a database and the damage shows only when
// the content is read.
void DamagePage(const fs::path& file) {
    {
        // The scope closes the connection before the bytes are edited. 2000 rows with keys of 51
        // characters make the file far larger than the range that gets damaged.
        RawDb raw(file);
        raw.Exec(
            "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
            " INSERT INTO settings SELECT printf('key-%06d-%s', i, hex(randomblob(20))), i FROM n;");
    }
    std::string bytes = ReadBytes(file);
    // Makes sure the range below lies inside the file. A failed ASSERT in a helper leaves only the
    // helper; the calling test runs on.
    ASSERT_GT(bytes.size(), 6u * 4096);
    // Overwrites the fourth and fifth blocks of 4096 bytes, offsets 12288 to 20479.
    for (size_t i = 3 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(file, bytes);
}

// The first three are damaged or not databases at all. The others are sound SQLite files in which
// "settings" has a shape the store does not accept, and they must be treated the same way.
const BrokenFile kBrokenFiles[] = {
    {"garbage", WriteGarbage},
    {"text", [](const fs::path& f) { WriteBytes(f, "coins=10\nlevel=3\n"); }},
    {"damaged_page", DamagePage},
    {"wrong_types",
     [](const fs::path& f) { MakeSchema(f, "CREATE TABLE settings(key INTEGER PRIMARY KEY, value TEXT)"); }},
    {"no_primary_key",
     [](const fs::path& f) { MakeSchema(f, "CREATE TABLE settings(key TEXT, value INTEGER)"); }},
    {"extra_column",
     [](const fs::path& f) {
         // The extra column is NOT NULL and has no default, so inserting just a key and a value
         // would fail.
         MakeSchema(f,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL, note TEXT NOT NULL);"
                    "INSERT INTO settings VALUES ('coins', 3, 'x')");
     }},
    {"view",
     [](const fs::path& f) { MakeSchema(f, "CREATE VIEW settings AS SELECT 'coins' AS key, 1 AS value"); }},
    {"other_columns",
     [](const fs::path& f) {
         MakeSchema(f,
                    "CREATE TABLE settings(name TEXT PRIMARY KEY, amount INTEGER NOT NULL);"
                    "INSERT INTO settings VALUES ('coins', 3)");
     }},
    {"value_as_text",
     [](const fs::path& f) {
         MakeSchema(f,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                    "INSERT INTO settings VALUES ('coins', 'many')");
     }},
    {"key_only", [](const fs::path& f) { MakeSchema(f, "CREATE TABLE settings(key TEXT PRIMARY KEY)"); }},
    {"untyped_columns",
     [](const fs::path& f) {
         // The row itself would be readable, yet the file is refused: the declared columns decide,
         // not the content.
         MakeSchema(f, "CREATE TABLE settings(key PRIMARY KEY, value); INSERT INTO settings VALUES ('coins', 3)");
     }},
};

// The base is a plain test fixture, so the parameter support has to be added through
// WithParamInterface.
class SettingsBrokenFileTest : public SettingsSqliteTest, public testing::WithParamInterface<BrokenFile> {};

TEST_P(SettingsBrokenFileTest, IsKeptAsideByteForByteAndAFreshStoreTakesOver) {
    GetParam().make(file);
    const std::string original = ReadBytes(file);
    // Without this, a maker that produced no file would leave nothing to compare.
    ASSERT_FALSE(original.empty());

    LogCapture log;
    auto store = Open();
    // The whole recovery is told in one line, which names both the original path and the copy.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.db.corrupt-")) << log.Lines()[0].text;

    std::vector<fs::path> copies = CorruptCopies(dir.path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), original);

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->All().empty());
    store->SetInt("coins", 9);
    // Closing saves the value. The open below then has to find a normal file and log nothing,
    // which shows that the recovery happens once.
    store.reset();
    log.Clear();
    EXPECT_EQ(Open()->GetInt("coins"), 9);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Uses the name of each case in place of a number, so a failure shows which kind of file caused
// it.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsBrokenFileTest, testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSqliteTest, CorruptCopiesNeverOverwriteEachOtherAndTakeTheirWal) {
    WriteBytes(file, "first garbage");
    {
        LogCapture log;
        // Moves the first file aside and leaves a new database in its place, which the next write
        // replaces with a second bad file.
        Open();
    }
    WriteBytes(file, "second garbage");
    // The log belongs to the bad file and has to move with it. Left behind, it would lie beside
    // the new database under the name SQLite looks for.
    WriteBytes(file.string() + "-wal", "stale wal");
    {
        LogCapture log;
        auto store = Open();
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(store->IsPersistent());
    }
    std::vector<fs::path> copies = CorruptCopies(dir.path);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
    // Sorted because the copies are found in no fixed order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
    const fs::path& second = ReadBytes(copies[0]) == "second garbage" ? copies[0] : copies[1];
    EXPECT_EQ(ReadBytes(second.string() + "-wal"), "stale wal");
}

TEST_F(SettingsSqliteTest, CreatesMissingParentFolders) {
    file = dir.path / "a" / "b" / "settings.db";
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("coins", 1);
    store->Flush();
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(SettingsSqliteTest, UnusableFolderFallsBackToMemoryWithOneError) {
    // A regular file where the folder should be stops folder creation for root as well, which
    // permissions would not.
    WriteBytes(dir.path / "blocker", "a file where the folder should be");
    file = dir.path / "blocker" / "settings.db";
    LogCapture log;
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("coins", 3);
    store->Flush();
    store->Flush();
    EXPECT_EQ(store->GetInt("coins"), 3);  // the game goes on; this session just is not saved
    // Opening reports the problem; the two flushes afterwards must add nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "blocker"));
}

// ---- A data folder that cannot be written. ----
// The tests run as root, for whom folder permissions mean nothing. So the store is opened in a child
// process that cannot write to the folder: as root the child becomes the unprivileged user 65534, for
// whom a folder of root's with mode 0555 is read-only; as anyone else the mode alone does it. The child
// reports "name=value" lines back through a pipe.

std::map<std::string, std::string> RunWithoutWriteAccess(const fs::path& dir,
                                                         const std::function<std::string()>& body) {
    // The files become read-only as well, so the child cannot change an existing database in
    // place.
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Execute permission stays on, since without it the files inside could not be opened by name
    // even for reading.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Made before the fork so that both processes hold its ends.
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The order matters: groups first, then the group id, then the user id, because after
        // setuid the process may no longer change its groups. Exit code 3 marks a failure here.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        // A failed EXPECT inside body would mark only the child's copy of the test and be lost, so
        // body has to return what it saw for the parent to check.
        const std::string report = body();
        const bool written = write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        // _exit ends the child here. Returning would run the rest of the test twice and let the
        // child's copy of TempDir delete the folder, and a normal exit could print output buffered
        // before the fork a second time.
        _exit(written ? 0 : 4);
    }
    // The parent must close its write end, or the loop below would never see the end of the data
    // and would wait forever.
    close(fds[1]);
    std::string report;
    char buffer[4096];
    // Reads to the end before waiting for the child, because a child whose report overfills the
    // pipe would block in write and never exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    // Gives the owner write access again, so that the folder can be cleaned up.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    std::map<std::string, std::string> fields;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so a value may contain more of them. For a repeated name the
        // last line wins, and lines without '=' are dropped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

// Opens the store in the child, writes a value and flushes twice: what the game does in its first frames.
std::string OpenWriteAndReport(const fs::path& file) {
    LogCapture log;
    auto store = SqliteSettingsStore::Open(file.string());
    // The flag is written as 0 or 1, which is why the tests compare with "0".
    std::string report = "persistent=" + std::to_string(store->IsPersistent()) + "\n";
    report += "coins=" + std::to_string(store->GetInt("coins")) + "\n";
    report += "level=" + std::to_string(store->GetInt("level")) + "\n";
    store->SetInt("level", 8);
    store->Flush();
    store->Flush();
    report += "level_after=" + std::to_string(store->GetInt("level")) + "\n";
    // Closed before the errors are counted, so anything logged while closing is included.
    store.reset();
    report += "errors=" + std::to_string(log.Count(LogLevel::Error)) + "\n";
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) report += "line=" + line.text + "\n";
    return report;
}

// A good database as the game leaves it (WAL mode, closed cleanly) or as another tool may have written
// it (a rollback journal): in a folder that cannot be written, its values are read and kept in memory,
// one line says the session is not saved, and the file is left byte for byte as it was.
TEST_F(SettingsSqliteTest, GoodFileInReadOnlyFolderIsReadAndLeftAlone) {
    // WAL is the harder case, as reading such a file normally means creating a -shm file beside
    // it, which this folder does not allow.
    for (const char* mode : {"WAL", "DELETE"}) {
        SCOPED_TRACE(mode);
        TempDir folder;
        const fs::path db = folder.path / "settings.db";
        {
            RawDb raw(db);
            raw.Exec(std::string("PRAGMA journal_mode=") + mode);
            raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "INSERT INTO settings VALUES ('coins', 250), ('level', 7)");
        }
        // Read after the scope has closed raw, so in WAL mode the rows are already in the main
        // file and this one file is the whole database.
        const std::string original = ReadBytes(db);
        const auto report = RunWithoutWriteAccess(folder.path, [&] { return OpenWriteAndReport(db); });
        EXPECT_EQ(report.at("persistent"), "0");
        EXPECT_EQ(report.at("coins"), "250");
        EXPECT_EQ(report.at("level"), "7");
        EXPECT_EQ(report.at("level_after"), "8");  // the game goes on with its values in memory
        EXPECT_EQ(report.at("errors"), "1");
        EXPECT_NE(report.at("line").find(db.string()), std::string::npos) << report.at("line");
        EXPECT_NE(report.at("line").find("not be saved"), std::string::npos) << report.at("line");
        EXPECT_EQ(ReadBytes(db), original);
        EXPECT_TRUE(CorruptCopies(folder.path).empty());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path)) names.push_back(entry.path().filename());
        // No -wal, -shm, -journal or set-aside copy may be left beside the database.
        EXPECT_EQ(names, std::vector<std::string>{"settings.db"});
    }
}

TEST_F(SettingsSqliteTest, NoDatabaseInReadOnlyFolderFallsBackToMemoryWithOneError) {
    const auto report = RunWithoutWriteAccess(dir.path, [&] { return OpenWriteAndReport(file); });
    EXPECT_EQ(report.at("persistent"), "0");
    EXPECT_EQ(report.at("level_after"), "8");
    EXPECT_EQ(report.at("errors"), "1");
    EXPECT_NE(report.at("line").find("cannot create the settings database"), std::string::npos) << report.at("line");
    // The failed attempt must not leave a partial file behind.
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST_F(SettingsSqliteTest, CorruptFileInReadOnlyFolderFallsBackToMemoryAndKeepsTheFile) {
    WriteGarbage(file);
    const std::string original = ReadBytes(file);
    const auto report = RunWithoutWriteAccess(dir.path, [&] { return OpenWriteAndReport(file); });
    EXPECT_EQ(report.at("persistent"), "0");
    EXPECT_EQ(report.at("level_after"), "8");
    EXPECT_EQ(report.at("errors"), "1");
    // Setting a file aside means renaming it within its folder, which needs write access there. So
    // the corrupt file stays in place and the session runs in memory.
    EXPECT_NE(report.at("line").find("cannot move it aside"), std::string::npos) << report.at("line");
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_TRUE(CorruptCopies(dir.path).empty());
}

// A folder where no file can be made, whoever asks: one of the kernel's own (its entries are fixed).
TEST_F(SettingsSqliteTest, FolderOfTheKernelFallsBackToMemoryWithOneError) {
    // In the first path the folder exists but takes no new file; in the second the folder itself
    // cannot be created.
    for (const char* path : {"/proc/self/settings.db", "/proc/settings-test/settings.db"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        auto store = SqliteSettingsStore::Open(path);
        EXPECT_FALSE(store->IsPersistent());
        store->SetInt("coins", 3);
        store->Flush();
        EXPECT_EQ(store->GetInt("coins"), 3);
        store.reset();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    }
}

// ---- Another process holds the file. ----

// Locked after open, by a reader-blocking exclusive transaction or a plain write lock: the game goes on,
// says so once however many frames fail, and the first flush after the lock is gone writes everything
// of the meantime. What was read before stays.
TEST_F(SettingsSqliteTest, LockedFileKeepsChangesPendingAndReportsOnce) {
    for (const char* begin : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(begin);
        TempDir folder;
        // Points Open() at a new folder for each round, so the second lock type starts without the
        // rows of the first.
        file = folder.path / "settings.db";
        auto store = Open();
        store->SetInt("coins", 1);
        store->SetInt("level", 4);
        store->Flush();

        RawDb other(file);
        other.Exec(begin);
        other.Exec("INSERT INTO settings VALUES ('other', 5)");
        LogCapture log;
        // Every round changes "coins" and adds a key, so each flush has something to write and
        // fails: five here and one more after the delete, with a single error for all six.
        for (int frame = 0; frame < 5; ++frame) {
            store->SetInt("coins", 10 + frame);
            store->SetInt("frame" + std::to_string(frame), frame);
            store->Flush();
        }
        // "level" is already on disk, so this deletion has to stay pending like the values do.
        store->DeleteKey("level");
        store->Flush();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory"));
        EXPECT_TRUE(store->HasPendingChanges());
        // The last round stored 10 + 4.
        EXPECT_EQ(store->GetInt("coins"), 14);
        EXPECT_TRUE(store->IsPersistent());

        other.Exec("COMMIT");
        // One flush has to carry over everything since the lock began: the last "coins", the five
        // frame keys and the deletion.
        store->Flush();
        EXPECT_FALSE(store->HasPendingChanges());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "saved again"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(other.Value("coins"), 14);
        EXPECT_EQ(other.Value("level"), std::nullopt);
        for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(other.Value("frame" + std::to_string(frame)), frame);
        EXPECT_EQ(other.Value("other"), 5);  // the other process's own write is kept
    }
}

// Locked when the game starts. In WAL mode (as the game leaves its file) reading still works: the values
// are read at once and only the writes wait, then land once the lock is gone. In the older journal mode
// nothing can be read (after waiting a second): the session runs from defaults in memory, says so once,
// and never writes them over the saved progress, not even once the lock is gone.
TEST_F(SettingsSqliteTest, FileLockedAtOpenNeverLosesTheSavedProgress) {
    struct Case {
        const char* mode;
        bool readable;
    };
    for (const Case& c : {Case{"DELETE", false}, Case{"WAL", true}}) {
        SCOPED_TRACE(c.mode);
        TempDir folder;
        file = folder.path / "settings.db";
        RawDb other(file);
        // The mode is set before the transaction begins, because SQLite cannot switch it inside
        // one.
        other.Exec(std::string("PRAGMA journal_mode=") + c.mode);
        other.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                   "INSERT INTO settings VALUES ('coins', 250), ('level', 7)");
        other.Exec("BEGIN EXCLUSIVE");
        other.Exec("INSERT INTO settings VALUES ('other', 5)");

        LogCapture log;
        auto store = Open();
        EXPECT_EQ(store->IsPersistent(), c.readable);
        // When nothing can be read the session starts from the default 0 and not from the saved
        // 250.
        EXPECT_EQ(store->GetInt("coins"), c.readable ? 250 : 0);
        for (int frame = 0; frame < 5; ++frame) {
            store->SetInt("level", 10 + frame);
            // Builds on the value read at open, so five rounds give 250 + 50 = 300 in WAL mode and
            // 0 + 50 = 50 in the other, a value that must never reach the file.
            store->SetInt("coins", store->GetInt("coins") + 10);
            store->Flush();
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(store->GetInt("level"), 14);

        // The store is still open when the lock goes, so a session that started from defaults now
        // has the chance to write, and the checks below prove that it does not.
        other.Exec("COMMIT");
        store->SetInt("gems", 3);
        store->Flush();
        // Closes the store before the file is checked, so the save on closing is covered too.
        store.reset();
        EXPECT_EQ(other.Value("other"), 5);
        if (c.readable) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "kept in memory")) << log.Lines()[0].text;
            EXPECT_EQ(other.Value("level"), 14);
            EXPECT_EQ(other.Value("coins"), 300);
            EXPECT_EQ(other.Value("gems"), 3);
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "in use by another process")) << log.Lines()[0].text;
            EXPECT_EQ(other.Value("level"), 7);    // the saved progress, not the session's defaults
            EXPECT_EQ(other.Value("coins"), 250);
            EXPECT_FALSE(other.Value("gems").has_value());
        }
        // Counted again after closing: neither the later flush nor the close may add an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(CorruptCopies(folder.path).empty());
    }
}

// Still locked when the game quits: the last flush waits a moment, then one line says what is lost.
TEST_F(SettingsSqliteTest, LockHeldThroughQuitSaysTheChangesAreLost) {
    auto store = Open();
    store->SetInt("coins", 1);
    // Puts 1 on disk before the lock, the value that must still be there at the end.
    store->Flush();
    RawDb other(file);
    other.Exec("BEGIN EXCLUSIVE");
    LogCapture log;
    store->SetInt("coins", 2);
    store->Flush();
    // The lock is still held here, so the save on closing fails as well.
    store.reset();
    // One error from the flush that kept the change in memory and one from the close that gave it
    // up.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "are lost"));
    other.Exec("COMMIT");
    EXPECT_EQ(other.Value("coins"), 1);
}

}  // namespace
}  // namespace platform

#include "platform/settings/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cassert>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanionSuffixes[] = {"-wal", "-journal", "-shm"};

// Keys come from files a person may have edited: keep a logged key on one readable line.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

bool IsInUse(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The bytes themselves are bad (as opposed to a file that cannot be reached, locked or written).
bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A "file:" URI for the path (SQLite decodes %HH in it), so '?' and '#' in a folder name stay part of it.
std::string FileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri.push_back(c);
        }
    }
    return uri;
}

// A database that passed every check, with its rows read, or the reason it cannot be used.
struct CheckedDatabase {
    sqlite3* db = nullptr;
    std::string problem;  // empty when db is usable
    bool inUse = false;   // locked by another process: leave the file alone
    bool damaged = false;   // the file's content is bad: the one kind of problem that sets it aside
    std::vector<std::pair<std::string, int32_t>> rows;
    std::vector<std::string> rowErrors;  // rows skipped for a bad value, logged once the file is accepted
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : prepared(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr)) {}
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // A statement that failed to prepare reports that failure (e.g. "file is not a database") here.
    int Step() { return prepared == SQLITE_OK ? sqlite3_step(statement) : prepared; }
    sqlite3_stmt* Get() const { return statement; }

private:
    sqlite3_stmt* statement = nullptr;
    int prepared;
};

// Returns an empty string when the "settings" table is usable or missing (then sets missing), else the
// problem.
std::string CheckTable(sqlite3* db, int& code, bool& missing) {
    bool isTable = false;
    std::string otherKind;
    {
        Statement find(
            db,
            "SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE AND type <> 'trigger'");
        while ((code = find.Step()) == SQLITE_ROW) {
            std::string type = ColumnText(find.Get(), 0);
            if (type == "table")
                isTable = true;
            else
                otherKind = type;
        }
        if (code != SQLITE_DONE) return std::string("cannot read the schema: ") + sqlite3_errmsg(db);
    }
    if (!isTable && !otherKind.empty()) {
        return "\"settings\" is " + std::string(otherKind == "index" ? "an " : "a ") + otherKind +
               ", not a table";
    }
    if (!isTable) {
        missing = true;
        return {};
    }

    // Exactly (key TEXT PRIMARY KEY, value INTEGER): the upsert relies on key being the one primary key.
    Statement columns(db, "SELECT name, type, pk FROM pragma_table_info('settings')");
    std::string found;
    bool keyOk = false, valueOk = false;
    int count = 0;
    while ((code = columns.Step()) == SQLITE_ROW) {
        std::string name = ColumnText(columns.Get(), 0);
        std::string type = ColumnText(columns.Get(), 1);
        int pk = sqlite3_column_int(columns.Get(), 2);
        found += (count++ ? ", " : "") + name + (type.empty() ? "" : " " + type) + (pk ? " PRIMARY KEY" : "");
        if (name == "key") keyOk = EqualsNoCase(type, "TEXT") && pk == 1;
        if (name == "value") valueOk = EqualsNoCase(type, "INTEGER") && pk == 0;
    }
    if (code != SQLITE_DONE) return std::string("cannot read the table: ") + sqlite3_errmsg(db);
    if (count != 2 || !keyOk || !valueOk) {
        return "table settings has the wrong shape (" + found +
               "), expected (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
    }
    return {};
}

// Reads every row of the settings table (whose shape was checked) into result; false when reading fails.
bool ReadRows(sqlite3* db, const std::string& path, CheckedDatabase& result, int& code) {
    Statement rows(db, "SELECT key, value FROM settings");
    while ((code = rows.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.Get();
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
            result.rowErrors.push_back(path + ": a row has no key; ignored");
            continue;
        }
        std::string key = ColumnText(row, 0);
        int type = sqlite3_column_type(row, 1);
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (type == SQLITE_INTEGER && value >= std::numeric_limits<int32_t>::min() &&
            value <= std::numeric_limits<int32_t>::max()) {
            result.rows.emplace_back(std::move(key), static_cast<int32_t>(value));
        } else if (type == SQLITE_INTEGER) {
            result.rowErrors.push_back(path + ": key " + Quote(key) + ": value " + std::to_string(value) +
                                       " is outside the 32-bit integer range; ignored");
        } else {
            std::string shown = type == SQLITE_BLOB   ? std::string("a blob")
                                : type == SQLITE_NULL ? std::string("null")
                                                      : Quote(ColumnText(row, 1));
            result.rowErrors.push_back(path + ": key " + Quote(key) + ": value " + shown +
                                       " is not an integer; ignored");
        }
    }
    return code == SQLITE_DONE;
}

// The rows of a file that cannot be written, through a read-only connection that changes nothing on
// disk. A file in WAL mode needs its -shm index to be read, which a read-only folder cannot hold; when
// no -wal file exists the main file is all there is, and it is read as immutable. db stays null.
CheckedDatabase ReadOnlyRows(const std::string& path, bool walPresent) {
    CheckedDatabase result;
    for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
        if (walPresent && std::string_view(options).find("immutable") != std::string_view::npos) break;
        result = {};
        sqlite3* db = nullptr;
        int code = sqlite3_open_v2((FileUri(path) + options).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr);
        if (code == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            bool missing = false;
            result.problem = CheckTable(db, code, missing);
            if (result.problem.empty() && !missing && !ReadRows(db, path, result, code))
                result.problem = std::string("cannot be read: ") + sqlite3_errmsg(db);
            // A table of another shape (read to the end) or bytes that are bad.
            result.damaged = !result.problem.empty() && (code == SQLITE_DONE || IsDamage(code));
        } else {
            result.problem = sqlite3_errstr(code);
        }
        sqlite3_close_v2(db);
        if (result.problem.empty() || result.damaged) return result;
    }
    return result;
}

CheckedDatabase OpenAndCheck(const std::string& path, int busyMilliseconds) {
    CheckedDatabase result;
    int code = sqlite3_open_v2(path.c_str(), &result.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool damaged = false;
    auto fail = [&](std::string problem) {
        const bool readOnly = (code & 0xff) == SQLITE_READONLY;
        result.problem = readOnly && problem != "cannot be written" ? "cannot be written (" + problem + ")"
                                                                    : std::move(problem);
        result.inUse = IsInUse(code);
        result.damaged = damaged || IsDamage(code);
        sqlite3_close_v2(result.db);  // the failing statement may still be alive; it closes with it
        result.db = nullptr;
        result.rows.clear();
        result.rowErrors.clear();
        return std::move(result);
    };
    if (code != SQLITE_OK) {
        return fail(std::string("cannot be opened: ") +
                    (result.db ? sqlite3_errmsg(result.db) : sqlite3_errstr(code)));
    }
    sqlite3_busy_timeout(result.db, busyMilliseconds);  // another process finishing a write
    // Closing would checkpoint and delete the -wal; a file that fails the checks must keep it as it was.
    sqlite3_db_config(result.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));

    // Only reads until the file is known to be good, so a file that gets set aside keeps every byte.
    // The first statement reads the header: this is where "not a database" shows up.
    {
        Statement check(result.db, "PRAGMA quick_check");
        code = check.Step();
        if (code != SQLITE_ROW) return fail(sqlite3_errmsg(result.db));
        std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") {
            for (char& c : verdict) c = c == '\n' ? ' ' : c;  // the report spans lines; the log does not
            damaged = true;
            return fail("fails the integrity check: " + verdict);
        }
    }
    bool missing = false;
    std::string tableProblem = CheckTable(result.db, code, missing);
    if (!tableProblem.empty()) {
        damaged = code == SQLITE_DONE;  // a table of another shape, not a failing read of the schema
        return fail(std::move(tableProblem));
    }
    // A file that cannot be written is not damaged: Connect reads it through ReadOnlyRows and leaves it.
    if (sqlite3_db_readonly(result.db, "main") == 1) {
        code = SQLITE_READONLY;
        return fail("cannot be written");
    }

    {
        Statement journal(result.db, "PRAGMA journal_mode=WAL");
        code = journal.Step();
        if (code != SQLITE_ROW)
            return fail(std::string("cannot set the journal mode: ") + sqlite3_errmsg(result.db));
    }
    code = sqlite3_exec(result.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return fail(sqlite3_errmsg(result.db));
    if (missing) {
        code = sqlite3_exec(result.db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                            nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            return fail(std::string("cannot create the table: ") + sqlite3_errmsg(result.db));
    }

    if (!ReadRows(result.db, path, result, code))
        return fail(std::string("cannot be read: ") + sqlite3_errmsg(result.db));

    // Flush runs every frame on the main thread: when another process holds the write lock, fail at once
    // and retry next frame rather than stall the frame.
    sqlite3_busy_timeout(result.db, 0);
    sqlite3_db_config(result.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    return result;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

bool AnyFileExists(const std::string& path) {
    if (Exists(path)) return true;
    for (const char* suffix : kCompanionSuffixes) {
        if (Exists(path + suffix)) return true;
    }
    return false;
}

// Moves the database and its companions to a name no file holds yet. Returns the new name, or an empty
// string with the reason in error.
std::string SetAside(const std::string& path, std::string& error) {
    std::string stem = path + ".corrupt-" + Timestamp();
    for (int attempt = 1; attempt < 10000; ++attempt) {
        std::string target = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        if (AnyFileExists(target)) continue;
        std::error_code ec;
        if (Exists(path)) {
            fs::rename(path, target, ec);
            if (ec) {
                error = ec.message();
                return {};
            }
        }
        for (const char* suffix : kCompanionSuffixes) {
            // A leftover -wal beside a fresh file would be replayed into it: these must move too.
            if (!Exists(path + suffix)) continue;
            fs::rename(path + suffix, target + suffix, ec);
            if (ec) {
                error = "moved the file to " + target + " but not its " + suffix + " file: " + ec.message();
                return {};
            }
        }
        return target;
    }
    error = "every name for the copy is taken";
    return {};
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::string path) : path(std::move(path)) {}

namespace {
const std::string kMemoryOnly = "; settings will not be saved this session";
}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::string& path) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path));
    if (path.empty()) {
        Log::Error("settings: no database path given" + kMemoryOnly);
        return store;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            Log::Error(path + ": cannot create the folder " + parent.string() + ": " + ec.message() +
                       kMemoryOnly);
            return store;
        }
    }
    store->Connect();
    return store;
}

bool SqliteSettingsStore::Connect() {
    // A writer that is about to finish gets a moment.
    CheckedDatabase checked = OpenAndCheck(path, 1000);
    if (!checked.problem.empty()) {
        if (checked.inUse) {
            // Another process holds the file and its values could not be read: the session runs from
            // defaults in memory and never writes them over the saved progress, which stays as it is.
            Log::Error(path + ": " + checked.problem + " (in use by another process); left as it is" + kMemoryOnly);
            return false;
        }
        if (checked.damaged) {
            std::string error;
            std::string aside = SetAside(path, error);
            if (aside.empty()) {
                Log::Error(path + ": " + checked.problem + "; cannot move it aside (" + error + ")" +
                           kMemoryOnly);
                return false;
            }
            CheckedDatabase fresh = OpenAndCheck(path, 1000);
            if (!fresh.problem.empty()) {
                Log::Error(path + ": " + checked.problem + "; kept it as " + aside +
                           " but cannot create a new database (" + fresh.problem + ")" + kMemoryOnly);
                return false;
            }
            Log::Error(path + ": " + checked.problem + "; kept it as " + aside +
                       " and started with empty settings");
            checked = std::move(fresh);
        } else if (!AnyFileExists(path)) {
            Log::Error(path + ": cannot create the settings database: " + checked.problem + kMemoryOnly);
            return false;
        } else {
            // A good file that cannot be written (a read-only folder or file, a failing disk): never
            // moved. Its values are read and kept in memory where a read-only look still works.
            CheckedDatabase rows = ReadOnlyRows(path, Exists(path + "-wal"));
            if (!rows.problem.empty()) {
                Log::Error(path + ": " + checked.problem + ", nor can it be read (" + rows.problem +
                           "); left as it is" + kMemoryOnly);
                return false;
            }
            Log::Error(path + ": " + checked.problem + "; its settings are read and kept in memory, left as it is" +
                       kMemoryOnly);
            for (const std::string& line : rows.rowErrors) Log::Error(line);
            for (auto& [key, value] : rows.rows) LoadValue(std::move(key), value);
            return false;
        }
    }

    db = checked.db;
    if (!PrepareStatements()) {
        Log::Error(path + ": cannot prepare statements: " + sqlite3_errmsg(db) + kMemoryOnly);
        Close();
        return false;
    }
    for (const std::string& line : checked.rowErrors) Log::Error(line);
    for (auto& [key, value] : checked.rows) LoadValue(std::move(key), value);
    return true;
}

bool SqliteSettingsStore::PrepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails at BEGIN rather than halfway through.
    return prepare("BEGIN IMMEDIATE", begin) && prepare("COMMIT", commit) && prepare("ROLLBACK", rollback) &&
           prepare(
               "INSERT INTO settings(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               upsert) &&
           prepare("DELETE FROM settings WHERE key = ?1", deleteOne) &&
           prepare("DELETE FROM settings", deleteEvery);
}

void SqliteSettingsStore::Close() {
    for (sqlite3_stmt** statement : {&begin, &commit, &rollback, &upsert, &deleteOne, &deleteEvery}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // The last chance to save: a writer that holds the file gets a moment to finish.
    if (db) sqlite3_busy_timeout(db, 1000);
    Flush();
    if (HasPendingChanges())
        Log::Error(path + ": the settings changed since the last save are lost (the file stayed unwritable)");
    Close();
}

bool SqliteSettingsStore::WriteChanges(const PendingChanges& changes) {
    if (!db) return true;  // memory only: the reason was logged at open

    auto run = [](sqlite3_stmt* statement) {
        int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        return code == SQLITE_DONE;
    };
    if (!run(begin)) return FailWrite();
    if (changes.deleteAll && !run(deleteEvery)) return FailWrite();
    for (std::string_view key : changes.deletes) {
        sqlite3_bind_text(deleteOne, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (!run(deleteOne)) return FailWrite();
    }
    for (const auto& [key, value] : changes.upserts) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        if (!run(upsert)) return FailWrite();
    }
    if (!run(commit)) return FailWrite();
    // The bound keys point into the store's cache; do not leave them behind in the statements.
    sqlite3_clear_bindings(upsert);
    sqlite3_clear_bindings(deleteOne);
    if (writeFailing) {
        writeFailing = false;
        Log::Info(path + ": settings saved again");
    }
    return true;
}

bool SqliteSettingsStore::FailWrite() {
    if (!writeFailing) {
        Log::Error(path + ": cannot save settings (" + sqlite3_errmsg(db) +
                   "); they are kept in memory and saved at a later try");
        writeFailing = true;
    }
    if (!sqlite3_get_autocommit(db)) {
        sqlite3_step(rollback);
        sqlite3_reset(rollback);
    }
    sqlite3_clear_bindings(upsert);
    sqlite3_clear_bindings(deleteOne);
    return false;
}

// ---- text tables ----
// The table name cannot be bound; it was checked to be a plain identifier (SettingsStore::ValidTableName)
// and is quoted all the same. Keys and values are always bound.

bool SqliteSettingsStore::EnsureTextTable(const std::string& table) const {
    if (textTablesReady.count(table)) return true;
    if (textTablesBroken.count(table)) return false;
    const std::string create = "CREATE TABLE IF NOT EXISTS \"" + table + "\"(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
    if (sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error(path + ": cannot make the text table " + table + ": " + sqlite3_errmsg(db));
        textTablesBroken.insert(table);
        return false;
    }
    const std::string shape = "SELECT name, type, pk FROM pragma_table_info('" + table + "')";
    Statement columns(db, shape.c_str());
    bool keyOk = false, valueOk = false;
    int count = 0, code = 0;
    while ((code = columns.Step()) == SQLITE_ROW) {
        const std::string name = ColumnText(columns.Get(), 0);
        const std::string type = ColumnText(columns.Get(), 1);
        const int pk = sqlite3_column_int(columns.Get(), 2);
        ++count;
        if (name == "key") keyOk = EqualsNoCase(type, "TEXT") && pk == 1;
        if (name == "value") valueOk = EqualsNoCase(type, "TEXT") && pk == 0;
    }
    if (code != SQLITE_DONE || count != 2 || !keyOk || !valueOk) {
        Log::Error(path + ": table " + table + " is not a text table (key TEXT PRIMARY KEY, value TEXT); left alone");
        textTablesBroken.insert(table);
        return false;
    }
    textTablesReady.insert(table);
    return true;
}

bool SqliteSettingsStore::WriteText(const std::string& table, std::string_view key,
                                    const std::optional<std::string_view>& value) {
    if (!db) return SettingsStore::WriteText(table, key, value);  // memory only: logged at open
    if (!EnsureTextTable(table)) return false;
    const std::string sql = value ? "INSERT INTO \"" + table +
                                        "\"(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"
                                  : "DELETE FROM \"" + table + "\" WHERE key = ?1";
    Statement statement(db, sql.c_str());
    sqlite3_bind_text(statement.Get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) sqlite3_bind_text(statement.Get(), 2, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
    if (statement.Step() != SQLITE_DONE) {
        Log::Error(path + ": cannot write to the text table " + table + ": " + sqlite3_errmsg(db));
        return false;
    }
    return true;
}

std::map<std::string, std::string, std::less<>> SqliteSettingsStore::ReadTexts(const std::string& table) const {
    std::map<std::string, std::string, std::less<>> rows;
    if (!db) return SettingsStore::ReadTexts(table);
    // A table not made yet holds nothing; reading does not make it.
    {
        Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
        sqlite3_bind_text(exists.Get(), 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
        if (exists.Step() != SQLITE_ROW) return rows;
    }
    if (!EnsureTextTable(table)) return rows;
    const std::string sql = "SELECT key, value FROM \"" + table + "\"";
    Statement select(db, sql.c_str());
    int code = 0;
    while ((code = select.Step()) == SQLITE_ROW)
        rows.emplace(ColumnText(select.Get(), 0), ColumnText(select.Get(), 1));
    if (code != SQLITE_DONE) Log::Error(path + ": cannot read the text table " + table + ": " + sqlite3_errmsg(db));
    return rows;
}

}  // namespace platform

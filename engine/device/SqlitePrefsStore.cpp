/*
 * Mirrors a SQLite table in a typed map: opening loads all usable rows, reads and writes then
 * touch only the map, and Flush carries the changes back. dirty_ holds the keys changed since the
 * last successful flush and clearAll_ says that the table must be emptied first; both survive a
 * failed flush. Opening runs in fixed steps: file permissions, connection, table set-up, load,
 * prepared statements, commit hook. If a step fails, the connection is closed, and a null db_ from
 * then on means that the store works in memory only.
 */
#include "engine/device/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {

// The stored type of a row; a value keeps the type it was written with.
enum : int { kInt = 0, kFloat = 1, kString = 2 };

// Extended result codes keep the primary code in the low eight bits: 267, a kind of
// SQLITE_CORRUPT, gives 267 & 0xff = 11, which is SQLITE_CORRUPT itself.
bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite owns the text and later calls on the connection replace it, so it is copied here and must
// be fetched before Close or a rollback.
std::string ErrorText(sqlite3* db, int code) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Binds a text value by length, so keys and values may hold any bytes (quotes, NULs, any script).
int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive the call.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its size because the fetch may convert the value, and the size
    // must be that of the converted bytes. Taking the size also keeps text after an embedded NUL.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    return data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::string path) : path_(std::move(path)) {
    Open();
}

// The flush has to come before Close, which drops the statements and the connection it needs.
SqlitePrefsStore::~SqlitePrefsStore() {
    try {
        Flush();
    } catch (...) {
        // A destructor must not throw; Flush reports its own failures.
    }
    Close();
}

void SqlitePrefsStore::Open() {
    OpenResult result = TryOpen();
    if (result.code == SQLITE_OK) {
        return;
    }
    // Only damage justifies renaming the file and a second try; a locked or forbidden file may be
    // perfectly good and stays where it is.
    if (IsCorruption(result.code)) {
        const std::string moved = MoveAside();
        if (!moved.empty()) {
            Console::Error("Stored settings file \"" + path_ + "\" is unreadable (" + result.message +
                           "); moved it to \"" + moved + "\" and started a fresh one");
            // The new result replaces the old one, so the message below tells why the fresh file
            // failed.
            result = TryOpen();
            if (result.code == SQLITE_OK) {
                return;
            }
        }
    }
    Console::Error("Stored settings file \"" + path_ + "\" could not be opened (" + result.message +
                   "); settings are kept in memory for this session only");
}

namespace {
// Stored settings hold secrets (the sign-in's refresh token), so the file is the owner's alone. SQLite gives
// its write-ahead log and shared-memory files the same permissions as the database file.
void RestrictToOwner(const std::string& path) {
    if (path.empty() || path == ":memory:") {
        return;
    }
    // Creating the file here, before SQLite does, gives it owner-only permissions from the start;
    // fchmod covers a file that already exists with wider ones. A failed open is not reported
    // here, as SQLite's own open follows and returns an error of its own.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        (void)::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
    }
}
}  // namespace

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen() {
    Close();
    values_.clear();
    RestrictToOwner(path_);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails; it carries the message
        // and still has to be closed.
        OpenResult failed{rc, ErrorText(db_, rc)};
        Close();
        return failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    const char* setup[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS prefs ("
        "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
    };
    // The table must exist before Load reads it and before the statements below are prepared,
    // since preparing checks the names against the schema.
    for (const char* sql : setup) {
        rc = Exec(db_, sql);
        if (rc != SQLITE_OK) {
            OpenResult failed{rc, ErrorText(db_, rc)};
            Close();
            return failed;
        }
    }
    OpenResult loaded = Load();
    if (loaded.code != SQLITE_OK) {
        Close();
        values_.clear();
        return loaded;
    }
    const char* statements[][2] = {
        {"INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
         nullptr},
        {"DELETE FROM prefs WHERE key = ?1", nullptr},
        {"DELETE FROM prefs", nullptr},
    };
    // The order must match that of the statements above, because the loop pairs them by index.
    sqlite3_stmt** targets[] = {&upsert_, &delete_, &deleteAll_};
    for (std::size_t i = 0; i < 3; ++i) {
        rc = sqlite3_prepare_v2(db_, statements[i][0], -1, targets[i], nullptr);
        if (rc != SQLITE_OK) {
            OpenResult failed{rc, ErrorText(db_, rc)};
            Close();
            values_.clear();
            return failed;
        }
    }
    // Installed last, so the commits of the set-up are not counted.
    sqlite3_commit_hook(db_, &SqlitePrefsStore::OnCommit, this);
    return {};
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::Load() {
    // A damaged page may only show when read; check the file before trusting its rows.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        return {rc, ErrorText(db_, rc)};
    }
    rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    const int stepCode = rc;
    sqlite3_finalize(check);
    if (stepCode != SQLITE_ROW && stepCode != SQLITE_DONE) {
        return {stepCode, ErrorText(db_, stepCode)};
    }
    // A healthy database answers with the single row "ok". Any other verdict is reported as
    // corruption, which makes Open move the file aside.
    if (verdict != "ok") {
        return {SQLITE_CORRUPT, "integrity check failed: " + verdict};
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        return {rc, ErrorText(db_, rc)};
    }
    // Rows whose declared type and stored form disagree are gathered here. They stay in the table,
    // and a later Set of the same key overwrites them.
    std::vector<std::string> unreadable;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = ColumnText(select, 0);
        const int type = sqlite3_column_int(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if (type == kInt && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // SQLite integers have 64 bits: 3000000000 does not fit an int, so such a row falls
            // through to the unreadable ones instead of being cut down.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values_.emplace(std::move(key), PrefsValue(std::in_place_type<int>, static_cast<int>(v)));
                continue;
            }
        } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            values_.emplace(std::move(key), PrefsValue(std::in_place_type<float>,
                                                       static_cast<float>(sqlite3_column_double(select, 2))));
            continue;
        } else if (type == kFloat && storage == SQLITE_NULL) {
            // SQLite keeps no NaN: a NaN float is written as NULL.
            values_.emplace(std::move(key),
                            PrefsValue(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN()));
            continue;
        } else if (type == kString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            values_.emplace(std::move(key),
                            PrefsValue(std::in_place_type<std::string>, ColumnText(select, 2)));
            continue;
        }
        unreadable.push_back(std::move(key));
    }
    const int selectCode = rc;
    sqlite3_finalize(select);
    // The loop ends on any code but a row, so a read error must be told apart from the normal end;
    // otherwise a partly read table would pass as complete.
    if (selectCode != SQLITE_DONE) {
        return {selectCode, ErrorText(db_, selectCode)};
    }
    // A single unusable row costs only its own key; the value itself is never logged.
    for (const std::string& key : unreadable) {
        Console::Error("Stored setting \"" + key + "\" has an unreadable value and is ignored");
    }
    return {};
}

// Statements are finalized first, since an unfinalized one would keep the connection alive after
// sqlite3_close_v2. Null pointers are accepted, so this also works on a half-opened store and when
// called twice.
void SqlitePrefsStore::Close() {
    for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Returns the new name, or an empty string if the rename failed. TryOpen has already closed the
// connection by then. With ".corrupt" and ".corrupt-1" taken, the result is ".corrupt-2"; the
// search stops at 999.
std::string SqlitePrefsStore::MoveAside() {
    std::string target = path_ + ".corrupt";
    for (int n = 1; Exists(target) && n < 1000; ++n) {
        target = path_ + ".corrupt-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) {
        return {};
    }
    // The write-ahead log and its index belong to the damaged file; a fresh database must not pick them up.
    for (const char* side : {"-wal", "-shm"}) {
        if (Exists(path_ + side)) {
            std::filesystem::rename(path_ + side, target + side, ec);
            if (ec) {
                std::filesystem::remove(path_ + side, ec);
            }
        }
    }
    return target;
}

// Returning zero lets the commit go ahead; any other value would turn it into a rollback.
int SqlitePrefsStore::OnCommit(void* self) {
    ++static_cast<SqlitePrefsStore*>(self)->commitCount_;
    return 0;
}

// The pointer leads into the map, so it is valid only until that entry is deleted or the map is
// cleared.
const PrefsValue* SqlitePrefsStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void SqlitePrefsStore::Set(const std::string& key, PrefsValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // An equal value of the same type leaves the key unmarked, so writing the same setting
        // repeatedly causes no disk work. NaN never equals itself and is therefore marked each
        // time.
        if (it->second == value) {
            return;
        }
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_.insert(key);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    // The key is marked although it is gone from the map; Flush takes that absence as the order to
    // delete the row.
    if (values_.erase(key) > 0) {
        dirty_.insert(key);
    }
}

void SqlitePrefsStore::DeleteAll() {
    values_.clear();
    // Earlier marks are pointless once the whole table is to be emptied; keys set afterwards are
    // marked anew.
    dirty_.clear();
    clearAll_ = true;
}

void SqlitePrefsStore::Flush() {
    if (db_ == nullptr || !dirty()) {
        return;
    }
    int rows = 0;
    // IMMEDIATE takes the write lock at once, so a busy database shows up here, before any row is
    // changed.
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    // Emptying must come before the single keys. After DeleteAll and Set("a", 1) the table is
    // cleared and then "a" is written; the other way round "a" would be lost. The clearing counts
    // as one row, so rows ends at 2.
    if (rc == SQLITE_OK && clearAll_) {
        rc = sqlite3_step(deleteAll_);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(deleteAll_);
        ++rows;
    }
    for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
        auto found = values_.find(*key);
        // The map holds the final state, so a key changed several times since the last flush costs
        // one statement.
        sqlite3_stmt* stmt = found != values_.end() ? upsert_ : delete_;
        rc = BindText(stmt, 1, *key);
        if (rc == SQLITE_OK && found != values_.end()) {
            const PrefsValue& value = found->second;
            // The variant's index serves as the stored type; the assertion further down stops the
            // build if the two numberings ever drift apart.
            rc = sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
            if (rc == SQLITE_OK) {
                if (const int* i = std::get_if<int>(&value)) {
                    rc = sqlite3_bind_int(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(&value)) {
                    // A float widens to double exactly, so it reads back as the same float.
                    rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3)
                                        : sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
                } else {
                    rc = BindText(stmt, 3, std::get<std::string>(value));
                }
            }
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        // The reset runs after failures too, because a statement that has been stepped refuses new
        // bindings until then. Clearing the bindings frees the copied text.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        ++rows;
    }
    if (rc == SQLITE_OK) {
        rc = Exec(db_, "COMMIT");
    }
    if (rc != SQLITE_OK) {
        const std::string message = ErrorText(db_, rc);
        // Autocommit is on when no transaction is open, either because BEGIN failed or because
        // SQLite already rolled back after a serious error; a ROLLBACK would then only fail.
        if (!sqlite3_get_autocommit(db_)) {
            Exec(db_, "ROLLBACK");
        }
        // The changes stay marked, so the next flush tries them again.
        Console::Error("Stored settings could not be written to \"" + path_ + "\" (" + message + ")");
        return;
    }
    static_assert(std::is_same_v<std::variant_alternative_t<kInt, PrefsValue>, int> &&
                  std::is_same_v<std::variant_alternative_t<kFloat, PrefsValue>, float> &&
                  std::is_same_v<std::variant_alternative_t<kString, PrefsValue>, std::string>);
    // The marks are dropped only after a successful COMMIT. lastFlushRows_ likewise keeps its old
    // value when a flush fails or has nothing to do.
    dirty_.clear();
    clearAll_ = false;
    lastFlushRows_ = rows;
}

}  // namespace Tovu::Engine

/*
 * Keeps the world in an SQLite file as rows of key and text, without looking into the text. The
 * constructor opens the file and creates the tables, so LoadAll and Write can rely on them.
 * LoadAll reads all rows into maps, and Write applies a batch in one transaction, wholly or not at
 * all. Failures come out as std::runtime_error.
 */
#include "testserver/Persistence.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Tovu::TestServer {

namespace {
// Owns one prepared statement and finalizes it on leaving the scope, also when an exception
// passes. Copying is barred because two owners would finalize it twice.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("sqlite prepare failed: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const std::string& text) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so the string need
        // not outlive the call.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(stmt_); }
    void Reset() {
        sqlite3_reset(stmt_);
        // A reset alone keeps the old bindings, so they are cleared separately before the next
        // row.
        sqlite3_clear_bindings(stmt_);
    }
    std::string Column(int index) {
        // Columns count from 0. The text is fetched before its length, so that the length is that
        // of the UTF-8 form. NULL becomes an empty string.
        const unsigned char* text = sqlite3_column_text(stmt_, index);
        int length = sqlite3_column_bytes(stmt_, index);
        return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), length);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// These names go straight into DELETE statements and must match the tables created below.
const char* kTables[] = {"players", "accounts", "meta"};
}  // namespace

Persistence::Persistence(const std::string& path) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed; the text is copied first.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    // Waits up to 2000 ms for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 2000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS players (uid TEXT PRIMARY KEY, data TEXT NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS accounts (uid TEXT PRIMARY KEY, data TEXT NOT NULL)");
        Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Persistence::~Persistence() {
    if (db_ != nullptr) {
        sqlite3_close(db_);
    }
}

void Persistence::Fail(const std::string& what) {
    throw std::runtime_error("database " + path_ + ": " + what + ": " + sqlite3_errmsg(db_));
}

void Persistence::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database " + path_ + ": " + message);
    }
}

StoredWorld Persistence::LoadAll() {
    StoredWorld world;
    auto load = [&](const char* sql, std::map<std::string, std::string>& into) {
        Statement stmt(db_, sql);
        int rc;
        while ((rc = stmt.Step()) == SQLITE_ROW) {
            into[stmt.Column(0)] = stmt.Column(1);
        }
        // The loop also ends on an error; without this test a failed read would pass for a shorter
        // table.
        if (rc != SQLITE_DONE) {
            Fail("read failed");
        }
    };
    load("SELECT uid, data FROM players", world.players);
    load("SELECT uid, data FROM accounts", world.accounts);
    load("SELECT key, value FROM meta", world.meta);
    return world;
}

void Persistence::Write(const WriteBatch& batch) {
    if (batch.Empty()) {
        return;
    }
    // Takes the write lock at once. It stands outside the try because, if it fails, there is
    // nothing to roll back.
    Exec("BEGIN IMMEDIATE");
    try {
        // Clearing comes before the rows, so one batch can replace the whole world.
        if (batch.clearAll) {
            for (const char* table : kTables) {
                Exec((std::string("DELETE FROM ") + table).c_str());
            }
        }
        auto apply = [&](const char* upsert, const char* remove,
                         const std::map<std::string, std::string>& rows) {
            if (rows.empty()) {
                return;
            }
            Statement up(db_, upsert);
            Statement del(db_, remove);
            for (const auto& [key, value] : rows) {
                // An empty value means delete: {"u1": "{}", "u2": ""} stores u1 and removes u2.
                // The delete has no second parameter, hence the condition on the second Bind.
                Statement& stmt = value.empty() ? del : up;
                stmt.Bind(1, key);
                if (!value.empty()) {
                    stmt.Bind(2, value);
                }
                if (stmt.Step() != SQLITE_DONE) {
                    Fail("write failed");
                }
                stmt.Reset();
            }
        };
        apply("INSERT OR REPLACE INTO players (uid, data) VALUES (?1, ?2)",
              "DELETE FROM players WHERE uid = ?1", batch.players);
        apply("INSERT OR REPLACE INTO accounts (uid, data) VALUES (?1, ?2)",
              "DELETE FROM accounts WHERE uid = ?1", batch.accounts);
        apply("INSERT OR REPLACE INTO meta (key, value) VALUES (?1, ?2)", "DELETE FROM meta WHERE key = ?1",
              batch.meta);
        Exec("COMMIT");
    } catch (...) {
        char* error = nullptr;
        // An error from the rollback is dropped so that the caller gets the one that caused it.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, &error);
        sqlite3_free(error);
        throw;
    }
}

}  // namespace Tovu::TestServer

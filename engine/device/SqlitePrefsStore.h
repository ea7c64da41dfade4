#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/device/IPrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Tovu::Engine {

// Stored settings kept on the device in a SQLite file: every read and write goes to an in-memory typed map,
// and Flush writes the keys changed since the last flush (deleted ones removed) in one transaction. The file
// is in WAL mode with synchronous=NORMAL, which survives an application crash; changes not yet flushed are
// lost only if the process dies before any flush (destroying the store flushes).
//
// A file that is not a readable database is moved aside (renamed with the suffix ".corrupt", or ".corrupt-N"
// when that name is taken) and a fresh one is made, with an error line on the Console. A file that cannot be
// opened for another reason (permissions, locked) is left alone and the store runs in memory for the session,
// also with an error line: the game starts either way. Main thread only.
class SqlitePrefsStore final : public IPrefsStore {
public:
    explicit SqlitePrefsStore(std::string path);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const PrefsValue* Find(const std::string& key) const override;
    void Set(const std::string& key, PrefsValue value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override;

    const std::string& path() const { return path_; }
    // False when the database could not be opened and changes live only in memory.
    bool persistent() const { return db_ != nullptr; }
    // Whether unflushed changes exist.
    bool dirty() const { return clearAll_ || !dirty_.empty(); }
    // Transactions committed on this connection so far, and rows written or removed by the last flush.
    std::int64_t commitCount() const { return commitCount_; }
    int lastFlushRows() const { return lastFlushRows_; }

private:
    struct OpenResult {
        int code = 0;
        std::string message;
    };
    void Open();
    OpenResult TryOpen();
    OpenResult Load();
    void Close();
    std::string MoveAside();
    static int OnCommit(void* self);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::unordered_map<std::string, PrefsValue> values_;
    std::unordered_set<std::string> dirty_;
    bool clearAll_ = false;
    std::int64_t commitCount_ = 0;
    int lastFlushRows_ = 0;
};

}  // namespace Tovu::Engine

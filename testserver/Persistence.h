#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace Tovu::TestServer {

// The changes of one request, written in one transaction.
struct WriteBatch {
    std::map<std::string, std::string> players;  // uid -> document; an empty document deletes
    std::map<std::string, std::string> accounts;
    std::map<std::string, std::string> meta;
    bool clearAll = false;  // wipe every table first (reset)

    bool Empty() const { return players.empty() && accounts.empty() && meta.empty() && !clearAll; }
};

struct StoredWorld {
    std::map<std::string, std::string> players;
    std::map<std::string, std::string> accounts;
    std::map<std::string, std::string> meta;
};

// SQLite storage of the world: one JSON document per player and per account, in WAL mode. Every statement
// is prepared with bound parameters; no value from a request becomes SQL text.
class Persistence {
public:
    explicit Persistence(const std::string& path);
    ~Persistence();
    Persistence(const Persistence&) = delete;
    Persistence& operator=(const Persistence&) = delete;

    StoredWorld LoadAll();
    // Throws std::runtime_error when the write fails; the transaction is then rolled back.
    void Write(const WriteBatch& batch);

private:
    void Exec(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace Tovu::TestServer

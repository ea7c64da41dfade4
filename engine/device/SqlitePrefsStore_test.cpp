/*
 * Runs SqlitePrefsStore against real database files in a temporary directory made for each test.
 * Many tests write through one store, let it go out of scope and open a second on the same path,
 * so that what they read comes from disk and not from the first store's memory. Others change the
 * file between or before the opens, with raw SQLite calls or plain bytes, and check what is
 * loaded, kept and logged. Where errors are counted, the console sink is created before the store
 * under test, because opening is what reports them.
 */
#include "engine/device/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/device/Console.h"

namespace Tovu::Engine {
namespace {

namespace fs = std::filesystem;

// Each test gets its own directory, so a database, its log and any moved-aside copies cannot leak
// into another test.
class SqlitePrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and dir
        // can only be taken from the string after the call.
        std::string pattern = (fs::temp_directory_path() / "tovu-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "prefs.db").string();
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Every call makes an independent store on the same path. To prove that a value reached the
    // disk, the earlier store has to be flushed or destroyed first.
    std::unique_ptr<SqlitePrefsStore> Open() { return std::make_unique<SqlitePrefsStore>(path); }

    // What a crash leaves on disk: the database and its write-ahead log as they are right now.
    std::string CrashCopy() {
        const fs::path copy = dir / "crash";
        fs::create_directory(copy);
        // The empty suffix stands for the database itself. In WAL mode committed rows may still be
        // in the log alone, so it is copied too, under the matching name, because SQLite looks for
        // the log at the database name plus "-wal".
        for (const char* suffix : {"", "-wal"}) {
            if (fs::exists(path + suffix)) {
                fs::copy_file(path + suffix, copy / (std::string("prefs.db") + suffix));
            }
        }
        return (copy / "prefs.db").string();
    }

    void WriteFile(const std::string& file, const std::string& bytes) {
        // Binary mode keeps the bytes unchanged, and trunc replaces a database that is already
        // there.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    fs::path dir;
    std::string path;
};

TEST_F(SqlitePrefsStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        auto store = Open();
        ASSERT_TRUE(store->persistent());
        store->SetInt("int", -123456);
        store->SetFloat("float", 3.25f);
        // Printed with six decimals this would become 0.000000, so the equality after the reopen
        // shows that small floats keep their full value.
        store->SetFloat("tiny", 1e-30f);
        store->SetString("string", "hello");
        store->SetString("empty", "");
        store->Flush();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("int"), -123456);
    EXPECT_EQ(store->GetFloat("float"), 3.25f);
    EXPECT_EQ(store->GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(store->GetString("string"), "hello");
    // HasKey tells a stored empty text from a missing key; the default "x" below would likewise
    // show up if the row had been dropped.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "x"), "");
    // An int stays an int: it is not readable as a float or a text after the round trip.
    EXPECT_EQ(store->GetFloat("int", -1.f), -1.f);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", 5), 5);
    EXPECT_EQ(store->GetInt("string", 5), 5);
}

TEST_F(SqlitePrefsStoreTest, TheFileIsReadableByItsOwnerOnly) {
    {
        auto store = Open();
        store->SetString("auth.refresh", "secret");
        store->Flush();
    }
    // Loosens the mode to 0644 on purpose, so the next open has to tighten an existing file and
    // not just create a new one with the right mode.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    auto reopened = Open();
    // A different value makes this flush a real write, and the store stays open while the modes
    // are read, so a log file that exists now is checked as well.
    reopened->SetString("auth.refresh", "secret2");
    reopened->Flush();
    for (const char* suffix : {"", "-wal"}) {
        if (!fs::exists(path + suffix)) {
            continue;
        }
        const auto perms = fs::status(path + suffix).permissions();
        // Only the group and other bits are masked in; the owner's bits are free to differ.
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << suffix;
    }
}

TEST_F(SqlitePrefsStoreTest, ChangingTypeAndNanSurviveReopen) {
    {
        auto store = Open();
        // Flushed on its own, so that a row of type int is already on disk when the same key turns
        // into a text.
        store->SetInt("k", 1);
        store->Flush();
        store->SetString("k", "now text");
        // SQLite stores a NaN bound as a double as NULL, so the value needs its own handling to
        // come back. NaN is also unequal to itself, which is why the check below uses isnan.
        store->SetFloat("nan", std::nanf(""));
        store->Flush();
    }
    auto store = Open();
    // Getting the default back shows that the old value 1 is not left behind beside the text.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "now text");
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
}

TEST_F(SqlitePrefsStoreTest, DeleteKeyAndDeleteAllSurviveReopen) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        store->Flush();
        // This key goes by a single delete in a flush of its own; "b" and "c" stay for DeleteAll
        // in the next block.
        store->DeleteKey("a");
        store->Flush();
    }
    {
        auto store = Open();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        store->DeleteAll();
        store->SetInt("after", 4);  // a key set after DeleteAll in the same flush is kept
        store->Flush();
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 4);
}

TEST_F(SqlitePrefsStoreTest, KeysAndTextsWithQuotesAndAnyScript) {
    // The quotes and the SQL fragment would break a statement pasted together from text. The
    // others cover Cyrillic, a character outside the Basic Multilingual Plane and a line break
    // inside a key.
    const std::string keys[] = {"it's", "say \"hi\"", "'; DROP TABLE prefs; --", "ключ", "键🔑", "a\nb"};
    {
        auto store = Open();
        for (const auto& key : keys) {
            store->SetString(key, key + " = 'value' \"ü\" 😀");
        }
        store->Flush();
    }
    auto store = Open();
    for (const auto& key : keys) {
        EXPECT_EQ(store->GetString(key), key + " = 'value' \"ü\" 😀") << key;
    }
}

TEST_F(SqlitePrefsStoreTest, FlushWritesOnlyChangedKeysInOneTransaction) {
    auto store = Open();
    for (int i = 0; i < 50; ++i) {
        store->SetInt("key" + std::to_string(i), i);
    }
    // Read just before the flush, so commits made while opening the store do not enter the
    // comparison.
    auto commits = store->commitCount();
    store->Flush();
    EXPECT_EQ(store->commitCount(), commits + 1);
    EXPECT_EQ(store->lastFlushRows(), 50);
    EXPECT_FALSE(store->dirty());

    commits = store->commitCount();
    store->Flush();  // nothing changed: no transaction at all
    EXPECT_EQ(store->commitCount(), commits);

    // Three calls, two rows: "key3" already holds 3 and is skipped, "key4" goes from 4 to 40, and
    // the deletion of "key5" counts as a row too.
    store->SetInt("key3", 3);  // same value: not a change
    store->SetInt("key4", 40);
    store->DeleteKey("key5");
    store->Flush();
    EXPECT_EQ(store->commitCount(), commits + 1);
    EXPECT_EQ(store->lastFlushRows(), 2);
}

TEST_F(SqlitePrefsStoreTest, UnflushedChangesAreLostOnlyWhenNeverFlushed) {
    auto store = Open();
    store->SetString("saved", "yes");
    store->Flush();
    // Not flushed, so at the time of the copy below it exists in this store's memory only.
    store->SetString("pending", "yes");

    {
        // The process dies now: what is on disk has the flushed key only.
        SqlitePrefsStore afterCrash(CrashCopy());
        EXPECT_EQ(afterCrash.GetString("saved"), "yes");
        EXPECT_FALSE(afterCrash.HasKey("pending"));
    }

    // The old store must be gone before the path is opened again, since its destructor is what
    // writes "pending".
    store.reset();  // an orderly end flushes
    auto reopened = Open();
    EXPECT_EQ(reopened->GetString("pending"), "yes");
}

TEST_F(SqlitePrefsStoreTest, DatabaseIsInWalMode) {
    auto store = Open();
    store->SetInt("x", 1);
    store->Flush();
    sqlite3* db = nullptr;
    // A separate connection can answer this because WAL mode is recorded in the database file
    // itself and is not a setting of the store's own connection.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is finalized, so it is compared
    // first.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

struct CorruptCase {
    const char* label;
    std::string bytes;
    // GoogleTest finds this function through the argument's type and prints the label on a failure
    // instead of kilobytes of raw bytes.
    friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.label; }
};

class SqlitePrefsCorruptTest : public SqlitePrefsStoreTest,
                               public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SqlitePrefsCorruptTest, CorruptFileIsMovedAsideAndAFreshOneMade) {
    WriteFile(path, GetParam().bytes);
    // Has to exist before Open, because the damaged file is found and reported while opening.
    RecordingConsoleSink log;
    {
        auto store = Open();
        EXPECT_TRUE(store->persistent());
        EXPECT_FALSE(store->HasKey("anything"));
        store->SetInt("fresh", 1);
        store->Flush();
    }
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Error)[0].find("moved it to"), std::string::npos);
    ASSERT_TRUE(fs::exists(path + ".corrupt"));
    std::ifstream kept(path + ".corrupt", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::string keptBytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(keptBytes, GetParam().bytes);  // the damaged file is kept as it was, for inspection
    // A temporary store on the same path shows that the replacement is a working database that
    // kept its row.
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

std::string Garbage(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        // A linear congruential step in unsigned arithmetic, where overflow wraps by definition,
        // so a seed gives the same bytes on every run. The byte is taken from bit 16 up because
        // the lowest bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The third case passes the length 16 explicitly to keep the zero byte that ends SQLite's file
// signature; with 4080 bytes of garbage the file is 4096 bytes long. It looks like a database by
// its first bytes, so checking the signature alone would not catch it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefsCorruptTest,
    ::testing::Values(CorruptCase{"garbage", Garbage(8192, 7)},
                      CorruptCase{"text", "these are not the settings you are looking for"},
                      CorruptCase{"header_then_garbage",
                                  std::string("SQLite format 3\0", 16) + Garbage(4080, 3)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SqlitePrefsStoreTest, SecondCorruptFileGetsANumberedName) {
    // Occupies the first name for a moved-aside file, so the store has to choose another and leave
    // this one untouched.
    WriteFile(path + ".corrupt", "older");
    WriteFile(path, Garbage(4096, 11));
    RecordingConsoleSink log;
    auto store = Open();
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    std::ifstream older(path + ".corrupt");
    std::string text;
    older >> text;
    EXPECT_EQ(text, "older");
}

TEST_F(SqlitePrefsStoreTest, UnopenableLocationRunsInMemoryWithAnError) {
    RecordingConsoleSink log;
    // SQLite creates a missing file but not a missing folder, so this open fails.
    SqlitePrefsStore store((dir / "no-such-folder" / "prefs.db").string());
    EXPECT_FALSE(store.persistent());
    store.SetInt("x", 5);
    store.Flush();
    EXPECT_EQ(store.GetInt("x"), 5);
    // Still one error after the flush: it comes from the failed open, and flushing without a
    // database adds none.
    EXPECT_EQ(log.Texts(LogType::Error).size(), 1u);
}

TEST_F(SqlitePrefsStoreTest, UnreadableRowIsSkippedWithAnErrorAndTheRestLoads) {
    {
        auto store = Open();
        store->SetInt("good", 1);
        store->Flush();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Written past the store, since its setters would not produce such rows. Each of the two is
    // expected to cause its own error, hence the count of 2 below.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('bad', 0, 'not a number'), ('odd', 9, 1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Created after the first store is gone, so only messages from loading the altered table are
    // counted.
    RecordingConsoleSink log;
    auto store = Open();
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("bad"));
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_EQ(log.Texts(LogType::Error).size(), 2u);
}

}  // namespace
}  // namespace Tovu::Engine

// Stored settings under a hard kill: a child process saves values and arrays through the real SQLite store in
// a loop and reports every flush that returned; the parent kills it with SIGKILL after a random number of
// reports, so the kill lands anywhere in the save, then opens the file and checks that it reads, that the
// last reported save is all there and that nothing is mixed from two saves. The next child resumes from what
// it finds, as the game resumes its account on the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/prefs/ArrayPrefs.h"
#include "core/prefs/StringsPrefsArray.h"
#include "engine/device/Console.h"
#include "engine/device/Prefs.h"
#include "engine/device/SqlitePrefsStore.h"

namespace Tovu::Core::Data {
namespace {

namespace fs = std::filesystem;
using Engine::LogType;
using Engine::Prefs;
using Engine::SqlitePrefsStore;
using Engine::Vec3;

constexpr int kKills = 200;
// Keys written only every kSlots-th save: a value flushed long ago must still be there.
constexpr std::int64_t kSlots = 16;

std::string SlotKey(std::int64_t slot) {
    return "slot_" + std::to_string(slot);
}

// Everything one save writes is a function of its generation, so any mix of two saves shows.
std::vector<std::int32_t> Ints(std::int64_t g) {
    std::vector<std::int32_t> out(static_cast<std::size_t>(g % 97) + 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::int32_t>(g * 31 + static_cast<std::int64_t>(i));
    }
    return out;
}
std::vector<std::string> Texts(std::int64_t g) {
    std::vector<std::string> out;
    for (std::int64_t i = 0; i < g % 7 + 1; ++i) {
        out.push_back("card " + std::to_string(g) + "-" + std::to_string(i) + std::string(g % 200, 'x'));
    }
    return out;
}
std::vector<bool> Flags(std::int64_t g) {
    std::vector<bool> out(static_cast<std::size_t>(g % 41));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = ((g >> (i % 8)) & 1) != 0;
    }
    return out;
}
// A big text now and then, so the write-ahead log grows and checkpoints run while the kills land.
std::string Blob(std::int64_t g) {
    return std::string(static_cast<std::size_t>(g % 5 == 0 ? 20000 : 100), static_cast<char>('a' + g % 26));
}

void WriteGeneration(std::int64_t g) {
    ArrayPrefs::SetLong("generation", g);
    Prefs::SetInt("int", static_cast<int>(g * 7));
    Prefs::SetFloat("float", static_cast<float>(g) * 0.5f);
    Prefs::SetString("text", "saved " + std::to_string(g));
    Prefs::SetString("blob", Blob(g));
    ArrayPrefs::SetBool("odd", g % 2 == 1);
    ArrayPrefs::SetIntArray("ints", Ints(g));
    ArrayPrefs::SetVector3("position", Vec3{static_cast<float>(g), 1.f, -static_cast<float>(g)});
    ArrayPrefs::SetBoolArray("flags", Flags(g));
    StringsPrefsArray::Set("texts", Texts(g));
    Prefs::SetInt(SlotKey(g % kSlots), static_cast<int>(g));
    // A key that comes and goes: present after odd saves only.
    if (g % 2 == 1) {
        Prefs::SetString("transient", std::to_string(g));
    } else {
        Prefs::DeleteKey("transient");
    }
}

// The child: resumes from the stored generation, then saves the next one, flushes and reports it, forever.
[[noreturn]] void SaveUntilKilled(const std::string& path, int reportFd) {
    auto store = std::make_shared<SqlitePrefsStore>(path);
    if (!store->persistent()) {
        _exit(3);
    }
    Prefs::UseStore(store);
    for (std::int64_t g = ArrayPrefs::GetLong("generation", 0) + 1;; ++g) {
        WriteGeneration(g);
        Prefs::Save();
        if (store->dirty()) {
            _exit(4);  // the flush failed
        }
        if (write(reportFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) {
            _exit(5);
        }
    }
}

// Reads one report; nothing at the end of the pipe.
std::optional<std::int64_t> ReadReport(int fd) {
    std::int64_t g = 0;
    std::size_t got = 0;
    while (got < sizeof g) {
        const ssize_t n = read(fd, reinterpret_cast<char*>(&g) + got, sizeof g - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return g;
}

// Installs a store as the current one and puts the previous one back, whatever the test does in between.
class ScopedPrefsStore {
public:
    explicit ScopedPrefsStore(std::shared_ptr<Engine::IPrefsStore> store) : previous_(Prefs::SharedStore()) {
        Prefs::UseStore(std::move(store));
    }
    ~ScopedPrefsStore() { Prefs::UseStore(previous_); }
    ScopedPrefsStore(const ScopedPrefsStore&) = delete;
    ScopedPrefsStore& operator=(const ScopedPrefsStore&) = delete;

private:
    std::shared_ptr<Engine::IPrefsStore> previous_;
};

class StoredSettingsKillTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tovu-kill-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Starts a saver, reads `reports` flushes, kills it mid-save and returns every generation it reported.
    std::vector<std::int64_t> RunAndKill(int reports) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(path_, fds[1]);
        }
        close(fds[1]);
        std::vector<std::int64_t> seen;
        EXPECT_GT(child, 0);
        if (child > 0) {
            while (static_cast<int>(seen.size()) < reports) {
                auto g = ReadReport(fds[0]);
                if (!g) {
                    break;
                }
                seen.push_back(*g);
            }
            kill(child, SIGKILL);
            // What it reported before the kill arrived counts too: those flushes had returned.
            while (auto g = ReadReport(fds[0])) {
                seen.push_back(*g);
            }
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the saver ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
                << ")";
        }
        close(fds[0]);
        return seen;
    }

    fs::path dir_;
    std::string path_;
};

void ExpectGeneration(std::int64_t g) {
    SCOPED_TRACE("generation " + std::to_string(g));
    EXPECT_EQ(Prefs::GetInt("int"), static_cast<int>(g * 7));
    EXPECT_EQ(Prefs::GetFloat("float"), static_cast<float>(g) * 0.5f);
    EXPECT_EQ(Prefs::GetString("text"), "saved " + std::to_string(g));
    EXPECT_EQ(Prefs::GetString("blob"), Blob(g));
    EXPECT_EQ(ArrayPrefs::GetBool("odd"), g % 2 == 1);
    EXPECT_EQ(ArrayPrefs::GetIntArray("ints"), Ints(g));
    EXPECT_EQ(ArrayPrefs::GetVector3("position"), (Vec3{static_cast<float>(g), 1.f, -static_cast<float>(g)}));
    EXPECT_EQ(ArrayPrefs::GetBoolArray("flags"), Flags(g));
    EXPECT_EQ(StringsPrefsArray::Get("texts"), Texts(g));
    EXPECT_EQ(Prefs::HasKey("transient"), g % 2 == 1);
    if (g % 2 == 1) {
        EXPECT_EQ(Prefs::GetString("transient"), std::to_string(g));
    }
    // Each slot holds the last generation that wrote it, however long ago.
    for (std::int64_t slot = 0; slot < kSlots; ++slot) {
        std::int64_t last = g - ((g - slot) % kSlots + kSlots) % kSlots;
        if (last <= 0) {
            EXPECT_FALSE(Prefs::HasKey(SlotKey(slot))) << SlotKey(slot);
        } else {
            EXPECT_EQ(Prefs::GetInt(SlotKey(slot), -1), static_cast<int>(last)) << SlotKey(slot);
        }
    }
}

TEST_F(StoredSettingsKillTest, EveryFlushThatReturnedSurvivesAKillAnywhereInTheNextSave) {
    // A fixed seed, so a failure can be run again; the kill points still fall wherever the child is.
    std::mt19937 random(20261228);
    std::uniform_int_distribution<int> reports(1, 40);
    std::int64_t lastReported = 0;
    int killsWithUnreportedSave = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const std::vector<std::int64_t> seen = RunAndKill(reports(random));
        ASSERT_FALSE(seen.empty()) << "the saver reported nothing";
        // The child resumed exactly where the last one stopped, and reported one generation after another.
        ASSERT_EQ(seen.front(), lastReported + 1);
        for (std::size_t i = 1; i < seen.size(); ++i) {
            ASSERT_EQ(seen[i], seen[i - 1] + 1);
        }
        lastReported = seen.back();

        Engine::RecordingConsoleSink console;
        auto store = std::make_shared<SqlitePrefsStore>(path_);
        ASSERT_TRUE(store->persistent());
        ScopedPrefsStore installed(store);
        ASSERT_TRUE(console.Texts(LogType::Error).empty())
            << "the store did not read: " << console.Texts(LogType::Error).front();
        ASSERT_FALSE(fs::exists(path_ + ".corrupt")) << "the file was moved aside as unreadable";
        // The last reported save is there; the one after it may be too, when the kill came between its flush
        // and its report.
        const std::int64_t stored = ArrayPrefs::GetLong("generation", 0);
        ASSERT_GE(stored, lastReported);
        ASSERT_LE(stored, lastReported + 1);
        killsWithUnreportedSave += stored > lastReported ? 1 : 0;
        ExpectGeneration(stored);
        EXPECT_TRUE(console.Texts(LogType::Error).empty());
        lastReported = stored;
    }
    RecordProperty("kills", kKills);
    RecordProperty("last_generation", static_cast<int>(lastReported));
    RecordProperty("kills_after_an_unreported_flush", killsWithUnreportedSave);
}

}  // namespace
}  // namespace Tovu::Core::Data

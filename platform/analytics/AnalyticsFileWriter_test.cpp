/*
 * Tests the writer through the real local clients and a temporary data folder, then the bounded
 * queue on its own. A fake clock fixes the times, so whole lines can be compared as text, and a
 * recording sink shows what reached the console. Because lines are written on another thread, each
 * test calls Flush or destroys the writer before it reads a file.
 */
#include "platform/analytics/AnalyticsFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/time/Clock.h"
#include "platform/analytics/AnalyticsFileTestSupport.h"
#include "platform/analytics/LocalAppsFlyerClient.h"
#include "platform/analytics/LocalFirebaseAnalyticsClient.h"
#include "platform/analytics/LocalMixpanelClient.h"

namespace Tovu::Platform {
namespace {

using Engine::LogType;
using Testing::ReadLines;

// {"time":...,"service":"appsflyer","operation":"send_event","arguments":{"name":"<name>","values":{}}}
std::string SendEventLine(const std::string& time, const std::string& name) {
    // Spells the line out by hand rather than through the JSON library, so a change in key order
    // or spacing fails the comparison.
    return R"({"time":")" + time +
           R"(","service":"appsflyer","operation":"send_event","arguments":{"name":")" + name +
           R"(","values":{}}})";
}

// Puts the console back to its start state when made and when gone; made before the test's sink.
struct ConsoleResetGuard {
    ConsoleResetGuard() { Engine::Console::Reset(); }
    ~ConsoleResetGuard() { Engine::Console::Reset(); }
};

// Members are destroyed in reverse order, so the sink goes before the console is reset. Writers
// are locals of the tests and end before clock_, which they only point to.
class AnalyticsFileWriterTest : public testing::Test {
protected:
    std::shared_ptr<AnalyticsFileWriter> MakeWriter(AnalyticsFileWriter::Settings settings = {}) {
        return std::make_shared<AnalyticsFileWriter>(dir_.path(), settings, &clock_);
    }

    ConsoleResetGuard consoleReset_;
    Testing::TempDataDir dir_;
    Engine::FakeClock clock_;  // 2026-01-01T00:00:00Z
    Engine::RecordingConsoleSink console_;
};

TEST_F(AnalyticsFileWriterTest, TimesComeFromTheClockWhenTheCallIsMadeAndEachFileKeepsItsOrder) {
    auto writer = MakeWriter();
    LocalAppsFlyerClient appsflyer(writer);
    LocalFirebaseAnalyticsClient firebase(writer);
    appsflyer.SendEvent("first", {});
    clock_.Advance(1.25);
    firebase.SetUserId("u-1");
    clock_.Advance(3600);
    appsflyer.SendEvent("second", {});
    // The clock has already moved on by the time this returns, so the first line's 00:00:00.000
    // shows that the time was taken at the call, not at the write.
    writer->Flush();

    EXPECT_EQ(writer->folder(), dir_.path() / "analytics");
    EXPECT_EQ(ReadLines(writer->PathOf("appsflyer")),
              (std::vector<std::string>{SendEventLine("2026-01-01T00:00:00.000Z", "first"),
                                        SendEventLine("2026-01-01T01:00:01.250Z", "second")}));
    EXPECT_EQ(ReadLines(dir_.path() / "analytics" / "firebase.jsonl"),
              std::vector<std::string>{
                  R"({"time":"2026-01-01T00:00:01.250Z","service":"firebase","operation":"set_user_id",)"
                  R"("arguments":{"user_id":"u-1"}})"});
    EXPECT_EQ(writer->DroppedCount(), 0u);
    EXPECT_TRUE(console_.entries().empty());
}

TEST_F(AnalyticsFileWriterTest, AFullFileMovesAsideAtTheCapReplacingTheOlderOneAndAppendingResumesItsSize) {
    const std::string time = "2026-01-01T00:00:00.000Z";
    // The names event_1 to event_8 have equal length, so this size, with 1 for the newline, holds
    // for each of them.
    const std::size_t lineBytes = SendEventLine(time, "event_1").size() + 1;
    // Two lines fill the cap exactly, and only a third goes past it; 64 is the queue capacity,
    // well above the calls made here.
    const AnalyticsFileWriter::Settings twoLines{2 * lineBytes, 64};
    const auto names = [](int from, int to) {
        std::vector<std::string> lines;
        for (int i = from; i <= to; ++i) {
            lines.push_back(SendEventLine("2026-01-01T00:00:00.000Z", "event_" + std::to_string(i)));
        }
        return lines;
    };
    {
        auto writer = MakeWriter(twoLines);
        LocalAppsFlyerClient appsflyer(writer);
        for (int i = 1; i <= 5; ++i) {
            appsflyer.SendEvent("event_" + std::to_string(i), {});
        }
        writer->Flush();
        EXPECT_EQ(ReadLines(writer->RotatedPathOf("appsflyer")), names(3, 4));
        // The writer and the client, which shares it, both end with this block, so the first
        // thread has joined before the next writer opens the same file.
        EXPECT_EQ(ReadLines(writer->PathOf("appsflyer")), names(5, 5));
    }
    // A new run appends to the file it finds and counts what it holds towards the cap.
    auto writer = MakeWriter(twoLines);
    LocalAppsFlyerClient appsflyer(writer);
    appsflyer.SendEvent("event_6", {});
    writer->Flush();
    // The new writer starts from the one line it finds, so event_6 just reaches the cap and
    // event_7 is the one that rotates.
    EXPECT_EQ(ReadLines(writer->PathOf("appsflyer")), names(5, 6));
    appsflyer.SendEvent("event_7", {});
    writer->Flush();
    EXPECT_EQ(ReadLines(writer->RotatedPathOf("appsflyer")), names(5, 6));
    EXPECT_EQ(ReadLines(writer->PathOf("appsflyer")), names(7, 7));
    EXPECT_LE(std::filesystem::file_size(writer->RotatedPathOf("appsflyer")), twoLines.maxFileBytes);

    // A line longer than the cap goes alone into a fresh file.
    appsflyer.SendEvent(std::string(3 * lineBytes, 'x'), {});
    // The long line first moves event_7 aside and starts a new file; event_8 then moves the long
    // line aside in turn, replacing event_7.
    appsflyer.SendEvent("event_8", {});
    writer->Flush();
    EXPECT_EQ(ReadLines(writer->RotatedPathOf("appsflyer")),
              std::vector<std::string>{SendEventLine(time, std::string(3 * lineBytes, 'x'))});
    EXPECT_EQ(ReadLines(writer->PathOf("appsflyer")), names(8, 8));
    EXPECT_TRUE(console_.entries().empty());
}

TEST_F(AnalyticsFileWriterTest,
       AFileThatCannotBeOpenedIsLoggedOnceAndNeitherTheSenderNorTheOtherFilesNotice) {
    auto writer = MakeWriter();
    // Opening a directory for appending fails, which gives an open error without touching
    // permissions.
    std::filesystem::create_directories(writer->PathOf("firebase"));  // a folder where the file should be
    LocalFirebaseAnalyticsClient firebase(writer);
    LocalMixpanelClient mixpanel(writer);

    EXPECT_NO_THROW({
        firebase.SetUserId("u-1");
        firebase.LogEvent("login", {{"login_method", "guest"}});
        mixpanel.Identify("u-1");
    });
    writer->Flush();
    const auto errors = console_.Texts(LogType::Error);
    // Two firebase calls were made but only one error is expected: the first marks the file failed
    // and the second is dropped silently.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(writer->PathOf("firebase").string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("cannot be opened"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadLines(writer->PathOf("mixpanel")).size(), 1u);

    // A second round shows that the failed mark outlives the batch: firebase adds no error, while
    // mixpanel grows from one line to two.
    firebase.SetCurrentScreen("map", "map");
    mixpanel.Track("login", {});
    writer->Flush();
    EXPECT_EQ(console_.Texts(LogType::Error).size(), 1u);
    EXPECT_EQ(ReadLines(writer->PathOf("mixpanel")).size(), 2u);
}

TEST_F(AnalyticsFileWriterTest, DestructionWritesEverythingStillQueued) {
    constexpr int kCalls = 2000;
    const auto path = dir_.path() / "analytics" / "appsflyer.jsonl";
    {
        // The queue holds all 2000 calls even if the thread takes none in time, and the 64 MiB cap
        // is far above their size, so nothing is dropped or rotated.
        auto writer = MakeWriter(AnalyticsFileWriter::Settings{64 * 1024 * 1024, kCalls});
        LocalAppsFlyerClient appsflyer(writer);
        for (int i = 0; i < kCalls; ++i) {
            appsflyer.SendEvent("event_" + std::to_string(i), {});
        }
        EXPECT_EQ(writer->DroppedCount(), 0u);
    }  // no Flush: the last owner's destruction writes, flushes and joins
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kCalls));
    EXPECT_EQ(lines.front(), SendEventLine("2026-01-01T00:00:00.000Z", "event_0"));
    EXPECT_EQ(lines.back(), SendEventLine("2026-01-01T00:00:00.000Z", "event_" + std::to_string(kCalls - 1)));
}

TEST(AnalyticsCallQueueTest, AFullQueueDropsTheNewCallCountsItAndKeepsTheWaitingOnes) {
    AnalyticsCallQueue queue(2);
    const auto item = [](const char* operation) {
        return AnalyticsCallQueue::Item{Engine::UtcTime{}, AnalyticsCall{"mixpanel", operation}};
    };
    EXPECT_TRUE(queue.Push(item("a")));
    EXPECT_TRUE(queue.Push(item("b")));
    // The queue of two is full, so c and d are refused and counted while a and b keep their
    // places.
    EXPECT_FALSE(queue.Push(item("c")));
    EXPECT_FALSE(queue.Push(item("d")));
    EXPECT_EQ(queue.DroppedCount(), 2u);

    const auto taken = queue.TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].call.operation, "a");
    EXPECT_EQ(taken[1].call.operation, "b");
    EXPECT_TRUE(queue.Empty());
    EXPECT_TRUE(queue.Push(item("e")));
    // TakeAll makes room again but does not reset the drop count.
    EXPECT_EQ(queue.DroppedCount(), 2u);

    // A capacity of 0 is raised to 1, so a queue can hold at least one call.
    EXPECT_EQ(AnalyticsCallQueue(0).Capacity(), 1u);
}

}  // namespace
}  // namespace Tovu::Platform

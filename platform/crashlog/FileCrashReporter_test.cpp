#include "platform/crashlog/FileCrashReporter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Tovu::Platform {
namespace {

using Engine::Console;
using Engine::LogType;
using Json = nlohmann::json;

constexpr const char* kJwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MiJ9.c2lnbmF0dXJl";

class FileCrashReporterTest : public testing::Test {
protected:
    void SetUp() override {
        Console::Reset();
        Engine::Time::UseClock(&clock_);
        std::string pattern = (std::filesystem::temp_directory_path() / "tovu-crashlog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        Engine::Time::UseClock(nullptr);
        Console::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<Json> ReadLines(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::vector<Json> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(Json::parse(line));  // throws, failing the test, on a malformed line
        }
        return out;
    }

    Engine::FakeClock clock_;
    std::filesystem::path dir_;
};

TEST_F(FileCrashReporterTest, WritesOneParseableJsonObjectPerLine) {
    const auto path = dir_ / "sub" / "crash.jsonl";  // missing folder is created
    {
        FileCrashReporter reporter(path);
        ASSERT_TRUE(reporter.IsWritable());
        reporter.Log("AssetLoader:Initialize:");
        clock_.Advance(1.25);
        reporter.Log("two\nlines \"quoted\"");
        reporter.SetUserId("player-7");
    }
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[0],
        (Json{{"time", "2026-01-01T00:00:00.000Z"}, {"kind", "log"}, {"text", "AssetLoader:Initialize:"}}));
    EXPECT_EQ(lines[1]["time"], "2026-01-01T00:00:01.250Z");
    EXPECT_EQ(lines[1]["text"], "two\nlines \"quoted\"");
    EXPECT_EQ(lines[2]["kind"], "user");
    EXPECT_EQ(lines[2]["text"], "player-7");
}

TEST_F(FileCrashReporterTest, ExceptionLineCarriesTypeMessageAndInnerChain) {
    const auto path = dir_ / "crash.jsonl";
    auto root = std::make_exception_ptr(std::runtime_error("socket closed"));
    auto middle = std::make_exception_ptr(Engine::TimeoutException("no reply", root));
    auto outer = std::make_exception_ptr(Engine::InvalidOperationException("request failed", middle));
    {
        FileCrashReporter reporter(path);
        reporter.LogException(outer);
        reporter.LogException(nullptr);  // nothing to report, nothing written
    }
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "exception");
    EXPECT_EQ(lines[0]["type"], "InvalidOperationException");
    EXPECT_EQ(lines[0]["message"], "request failed");
    EXPECT_EQ(lines[0]["inner"],
              (Json::array({{{"type", "TimeoutException"}, {"message", "no reply"}},
                            {{"type", "std::runtime_error"}, {"message", "socket closed"}}})));
}

TEST_F(FileCrashReporterTest, SecretsNeverReachTheFile) {
    const auto path = dir_ / "crash.jsonl";
    {
        FileCrashReporter reporter(path);
        reporter.Log(std::string("request headers: Authorization: Bearer ") + kJwt);
        reporter.Log(std::string(R"(reply {"idToken":")") + kJwt + R"("})");
        auto inner = std::make_exception_ptr(Engine::ArgumentException(std::string("bad token ") + kJwt));
        reporter.LogException(
            std::make_exception_ptr(Engine::InvalidOperationException("Bearer abc.def failed", inner)));
        reporter.SetUserId(kJwt);
    }
    const std::string raw = ReadAll(path);
    EXPECT_EQ(raw.find("eyJ"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("abc.def"), std::string::npos) << raw;
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["text"], "request headers: Authorization: Bearer [redacted]");
    EXPECT_EQ(lines[1]["text"], R"(reply {"idToken":"[redacted]"})");
    EXPECT_EQ(lines[2]["message"], "Bearer [redacted] failed");
    EXPECT_EQ(lines[2]["inner"][0]["message"], "bad token [redacted]");
    EXPECT_EQ(lines[3]["text"], "[redacted]");
}

TEST_F(FileCrashReporterTest, AppendsToAnExistingLogAndSurvivesInvalidUtf8) {
    const auto path = dir_ / "crash.jsonl";
    {
        FileCrashReporter first(path);
        first.Log("first run");
    }
    {
        FileCrashReporter second(path);
        second.Log(std::string("bad \xff\xfe bytes"));
    }
    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["text"], "first run");
    EXPECT_EQ(lines[1]["text"].get<std::string>().substr(0, 4), "bad ");
}

TEST_F(FileCrashReporterTest, UnwritablePathReportsOnceOnTheConsoleAndDropsLines) {
    Engine::RecordingConsoleSink console;
    const auto blocker = dir_ / "not-a-folder";
    std::ofstream(blocker) << "x";
    const auto path = blocker / "crash.jsonl";  // parent is a regular file

    FileCrashReporter reporter(path);
    EXPECT_FALSE(reporter.IsWritable());
    EXPECT_NO_THROW({
        reporter.Log("dropped");
        reporter.LogException(std::make_exception_ptr(Engine::Exception("dropped")));
        reporter.SetUserId("dropped");
    });
    const auto errors = console.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("crash.jsonl"), std::string::npos);
    EXPECT_EQ(console.entries().size(), 1u);
}

TEST_F(FileCrashReporterTest, FailingWritesReportOnceAndStopWriting) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    Engine::RecordingConsoleSink console;
    FileCrashReporter reporter("/dev/full");
    ASSERT_TRUE(reporter.IsWritable());
    EXPECT_NO_THROW(reporter.Log("no space"));
    EXPECT_FALSE(reporter.IsWritable());
    EXPECT_NO_THROW(reporter.Log("still no space"));
    EXPECT_EQ(console.Texts(LogType::Error).size(), 1u);
}

}  // namespace
}  // namespace Tovu::Platform

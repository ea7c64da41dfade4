/*
 * Drives the process-wide reporter through the console's unhandled-failure event: which reporter
 * receives a failure, how attaching, detaching and a console reset affect the subscription, and
 * what happens when a reporter throws. The current reporter and the subscription outlive a single
 * test, so the fixture restores both before and after each one. The last test stands apart and
 * checks the recording reporter by itself.
 */
#include "platform/crashlog/CrashReporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Platform {
namespace {

using Engine::Console;
using Kind = RecordingCrashReporter::Kind;

class CrashReporterTest : public testing::Test {
protected:
    void SetUp() override {
        Console::Reset();
        // The console's reset drops the handlers but leaves the stored key behind; detaching
        // clears that as well.
        CrashReporter::DetachFromUnhandledExceptions();
        CrashReporter::SetCurrent(nullptr);
    }
    void TearDown() override {
        CrashReporter::DetachFromUnhandledExceptions();
        CrashReporter::SetCurrent(nullptr);
        Console::Reset();
    }
};

TEST_F(CrashReporterTest, DefaultReporterDropsEverything) {
    auto reporter = CrashReporter::Current();
    ASSERT_NE(reporter, nullptr);
    EXPECT_NO_THROW({
        reporter->Log("x");
        reporter->LogException(std::make_exception_ptr(std::runtime_error("x")));
        reporter->SetUserId("u");
    });
}

TEST_F(CrashReporterTest, SetCurrentReplacesAndNullRestoresTheDroppingReporter) {
    auto recording = std::make_shared<RecordingCrashReporter>();
    CrashReporter::SetCurrent(recording);
    CrashReporter::Current()->Log("kept");
    EXPECT_EQ(recording->lines(), std::vector<std::string>{"kept"});

    CrashReporter::SetCurrent(nullptr);
    ASSERT_NE(CrashReporter::Current(), nullptr);
    CrashReporter::Current()->Log("dropped");
    // Still one line, since the second went to the reporter that null put back. The test's own
    // pointer keeps the recording reporter alive after it has been replaced.
    EXPECT_EQ(recording->lines().size(), 1u);
}

TEST_F(CrashReporterTest, UnhandledFailuresReachTheReporterWhileTheConsoleIsOff) {
    auto recording = std::make_shared<RecordingCrashReporter>();
    CrashReporter::SetCurrent(recording);
    CrashReporter::AttachToUnhandledExceptions();
    CrashReporter::AttachToUnhandledExceptions();  // once only
    Console::set_enabled(false);

    auto failure = std::make_exception_ptr(Engine::InvalidOperationException("boom"));
    Console::ReportUnhandled(failure, "Update");

    // Two entries and not four: a second subscription would have added another log line and
    // another exception.
    ASSERT_EQ(recording->entries().size(), 2u);
    EXPECT_EQ(recording->entries()[0].kind, Kind::Log);
    EXPECT_EQ(recording->entries()[0].text, "Unhandled exception in Update");
    EXPECT_EQ(recording->entries()[1].kind, Kind::Exception);
    // Non-null exception pointers compare equal only when they refer to the same exception object,
    // so this shows the original failure was passed on.
    EXPECT_EQ(recording->entries()[1].exception, failure);
    EXPECT_EQ(recording->entries()[1].text, "InvalidOperationException: boom");
}

TEST_F(CrashReporterTest, UnhandledFailuresGoToTheReporterCurrentAtTheTime) {
    // Attached while the default reporter is still in place: the handler must look up the current
    // reporter at each failure, not keep the one it found when it was attached.
    CrashReporter::AttachToUnhandledExceptions();
    auto later = std::make_shared<RecordingCrashReporter>();
    CrashReporter::SetCurrent(later);
    Console::ReportUnhandled(std::make_exception_ptr(std::runtime_error("x")), "Start");
    EXPECT_EQ(later->exceptions().size(), 1u);
}

TEST_F(CrashReporterTest, AFailingReporterDoesNotBreakTheEnginesFailureHandling) {
    struct Throwing final : ICrashReporter {
        void Log(const std::string&) override { throw std::runtime_error("reporter down"); }
        void LogException(const std::exception_ptr&) override { throw std::runtime_error("reporter down"); }
        void SetUserId(const std::string&) override {}
    };
    CrashReporter::SetCurrent(std::make_shared<Throwing>());
    CrashReporter::AttachToUnhandledExceptions();
    // Log throws first, so LogException is not even reached; the handler swallows the error before
    // it can get back into ReportUnhandled.
    EXPECT_NO_THROW(Console::ReportUnhandled(std::make_exception_ptr(std::runtime_error("x")), "Update"));
}

TEST_F(CrashReporterTest, DetachAndConsoleResetBothEndTheSubscription) {
    auto recording = std::make_shared<RecordingCrashReporter>();
    CrashReporter::SetCurrent(recording);
    CrashReporter::AttachToUnhandledExceptions();
    EXPECT_TRUE(CrashReporter::IsAttachedToUnhandledExceptions());
    CrashReporter::DetachFromUnhandledExceptions();
    EXPECT_FALSE(CrashReporter::IsAttachedToUnhandledExceptions());
    Console::ReportUnhandled(std::make_exception_ptr(std::runtime_error("x")), "Update");
    EXPECT_TRUE(recording->entries().empty());

    CrashReporter::AttachToUnhandledExceptions();
    Console::Reset();
    // The stored key still looks valid after the reset, but the console no longer contains it.
    // Because the check asks the console too, the next attach subscribes again instead of
    // returning early.
    EXPECT_FALSE(CrashReporter::IsAttachedToUnhandledExceptions());
    CrashReporter::AttachToUnhandledExceptions();  // subscribes again after the reset
    Console::ReportUnhandled(std::make_exception_ptr(std::runtime_error("x")), "Update");
    // Just the last report counts: the one made while detached never arrived.
    EXPECT_EQ(recording->exceptions().size(), 1u);
}

TEST(RecordingCrashReporterTest, RedactsLikeTheFileReporterAndKeepsOrder) {
    RecordingCrashReporter r;
    r.Log("Authorization: Bearer abc");
    // The secret sits in the inner exception, so redaction has to cover the whole chain and not
    // just the outer message.
    auto inner = std::make_exception_ptr(std::runtime_error("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MiJ9.c2ln"));
    r.LogException(std::make_exception_ptr(Engine::Exception("wrapped", inner)));
    r.LogException(nullptr);
    r.SetUserId("p1");
    ASSERT_EQ(r.entries().size(), 3u);
    EXPECT_EQ(r.lines(), std::vector<std::string>{"Authorization: Bearer [redacted]"});
    // Two LogException calls give one text, because the null failure adds none.
    EXPECT_EQ(r.exceptionTexts(),
              std::vector<std::string>{"Exception: wrapped ---> std::runtime_error: [redacted]"});
    EXPECT_EQ(r.userId(), "p1");
    EXPECT_EQ(r.AllText().find("eyJ"), std::string::npos);
    r.Clear();
    EXPECT_TRUE(r.entries().empty());
}

}  // namespace
}  // namespace Tovu::Platform

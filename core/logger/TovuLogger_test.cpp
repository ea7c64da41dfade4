/*
 * Checks where the logger sends its text by replacing both outputs with recorders and comparing
 * what they received. The set-up flag and the console switch outlive a test, so the fixture resets
 * them before and after each one. Once the set-up has run the console is off; tests that expect
 * console entries switch it back on afterwards, as EnableConsoleAfterSetUp does. Parameterised
 * suites run one check over a table of operations, error arguments, format texts or colours. The
 * last test covers TovuException and needs no fixture.
 */
#include "core/logger/TovuLogger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logger/BreadCrumbExtensions.h"
#include "core/logger/TovuException.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Core::Logger {
namespace {

using Engine::Color;
using Engine::Console;
using Engine::LogType;
using Platform::CrashReporter;
using Platform::RecordingCrashReporter;
using Kind = RecordingCrashReporter::Kind;

class TovuLoggerTest : public testing::Test {
protected:
    // The shared state goes back to its start before the recorders are put in place, so the first
    // logging call of a test counts as a first use and runs the set-up.
    void SetUp() override {
        Console::Reset();
        TovuLogger::ResetStaticSetUpForTests();
        crash_ = std::make_shared<RecordingCrashReporter>();
        CrashReporter::SetCurrent(crash_);
        console_ = std::make_unique<Engine::RecordingConsoleSink>();
    }
    // The recorders go first, then the shared state is reset, so that a later test in the same
    // process does not inherit a console switched off here.
    void TearDown() override {
        console_.reset();
        CrashReporter::SetCurrent(nullptr);
        TovuLogger::ResetStaticSetUpForTests();
        Console::Reset();
    }

    // Lets the set-up run (switching the console off), then switches the console back on, as a debugging
    // session would, so the console side of each operation can be seen.
    void EnableConsoleAfterSetUp() {
        // This line is not recorded: the set-up switches the console off before Log looks at it.
        // Callers can therefore count console entries from zero.
        TovuLogger::Log("set-up");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_FALSE(Console::enabled());
        Console::set_enabled(true);
    }

    std::vector<LogType> ConsoleTypes() const {
        std::vector<LogType> out;
        for (const auto& e : console_->entries()) {
            out.push_back(e.type);
        }
        return out;
    }

    std::shared_ptr<RecordingCrashReporter> crash_;
    std::unique_ptr<Engine::RecordingConsoleSink> console_;
};

// One logger call and its name. The name becomes the suffix of the test name, so it must be unique
// in the table and made of letters, digits or underscores.
struct Operation {
    const char* name;
    std::function<void()> run;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const Operation& op, std::ostream* os) {
    *os << op.name;
}

// One exception object for all tests. Two exception_ptr values that are not null compare equal
// only when they refer to the same object, so == shows that this very exception was handed on.
const std::exception_ptr kFailure = std::make_exception_ptr(std::runtime_error("failure"));

// Has one entry for each public logging overload. A new overload belongs here too, so that the
// first-use and failing-sink tests cover it.
std::vector<Operation> AllOperations() {
    return {
        {"Log", [] { TovuLogger::Log("a"); }},
        {"LogColor", [] { TovuLogger::Log("a", Color(1, 0, 0)); }},
        {"Warn", [] { TovuLogger::Warn("a", kFailure); }},
        {"WarnColor", [] { TovuLogger::Warn("a", Color(1, 0, 0)); }},
        {"Error", [] { TovuLogger::Error("a"); }},
        {"ErrorException", [] { TovuLogger::Error(kFailure, "a"); }},
        {"Breadcrumb", [] { TovuLogger::Breadcrumb("", "AssetLoader", "Initialize"); }},
        {"BreadcrumbValue", [] { TovuLogger::Breadcrumb(Breadcrumb::Create()); }},
    };
}

class TovuLoggerFirstUse : public TovuLoggerTest, public testing::WithParamInterface<Operation> {};

// Each operation runs as the first one after a reset. WarnColor belongs in the table although it
// writes nothing, because it runs the set-up as well. For Warn and Error, the empty console shows
// that the switch comes before the write.
TEST_P(TovuLoggerFirstUse, SwitchesTheConsoleOffBeforeWritingAnything) {
    ASSERT_TRUE(Console::enabled());
    GetParam().run();
    EXPECT_FALSE(Console::enabled());
    EXPECT_EQ(TovuLogger::logOption, LogOption::NoStacktrace);
    EXPECT_TRUE(console_->entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Operations, TovuLoggerFirstUse, testing::ValuesIn(AllOperations()),
                         [](const testing::TestParamInfo<Operation>& info) {
                             return std::string(info.param.name);
                         });

// Log runs the set-up and loses "first" to the disabled console. Error then finds the flag set, so
// EnsureSetUp returns early and leaves the console on.
TEST_F(TovuLoggerTest, SetUpRunsOnceSoAConsoleSwitchedBackOnStaysOn) {
    TovuLogger::Log("first");
    Console::set_enabled(true);
    TovuLogger::Error("second");
    EXPECT_TRUE(Console::enabled());
    EXPECT_EQ(console_->Texts(LogType::Error), std::vector<std::string>{"second"});
}

TEST_F(TovuLoggerTest, AfterFirstUseOnlyTheCrashLogReceivesLines) {
    TovuLogger::Log("info");
    TovuLogger::Log("info", Color(0, 1, 0));
    TovuLogger::Warn("warn");
    TovuLogger::Error("error");
    TovuLogger::Breadcrumb("", "AssetLoader", "Initialize");
    TovuLogger::Warn("colour warn", Color(1, 0, 0));

    EXPECT_TRUE(console_->entries().empty());
    // Six calls leave three lines: the two information lines stop at the disabled console, and the
    // coloured warning writes to neither sink.
    EXPECT_EQ(crash_->lines(), (std::vector<std::string>{"warn", "error", "AssetLoader:Initialize:"}));
    EXPECT_TRUE(crash_->exceptions().empty());
}

TEST_F(TovuLoggerTest, WarnWithoutExceptionWritesOneLineAndNoReport) {
    TovuLogger::Warn("low memory");
    ASSERT_EQ(crash_->entries().size(), 1u);
    EXPECT_EQ(crash_->entries()[0].kind, Kind::Log);
    EXPECT_EQ(crash_->entries()[0].text, "low memory");
}

TEST_F(TovuLoggerTest, WarnWithExceptionWritesTheLineThenReportsTheException) {
    EnableConsoleAfterSetUp();
    TovuLogger::Warn("request retried", kFailure);

    // Index 0 is the line and index 1 the exception. The console shows the same order because Warn
    // finishes with one sink before it starts on the other.
    ASSERT_EQ(crash_->entries().size(), 2u);
    EXPECT_EQ(crash_->entries()[0].kind, Kind::Log);
    EXPECT_EQ(crash_->entries()[0].text, "request retried");
    EXPECT_EQ(crash_->entries()[1].kind, Kind::Exception);
    EXPECT_EQ(crash_->entries()[1].exception, kFailure);
    EXPECT_EQ(ConsoleTypes(), (std::vector<LogType>{LogType::Warning, LogType::Exception}));
    EXPECT_EQ(console_->entries()[0].text, "request retried");
    EXPECT_EQ(console_->entries()[1].exception, kFailure);
}

// One call of Error with an exception and a message, and what each sink should hold afterwards. A
// missing message and an empty one are different cases: the first writes no line, the second
// writes an empty one.
struct ErrorCase {
    const char* name;
    bool withException;
    std::optional<std::string> message;
    std::vector<Kind> crashKinds;
    std::vector<std::string> crashLines;
    std::vector<LogType> consoleTypes;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class TovuLoggerErrorWithException : public TovuLoggerTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(TovuLoggerErrorWithException, WritesMessageThenException) {
    const auto& c = GetParam();
    EnableConsoleAfterSetUp();
    // nullptr turns into an empty exception_ptr here, the case that Error answers with its note.
    EXPECT_NO_THROW(TovuLogger::Error(c.withException ? kFailure : nullptr, c.message));

    // lines() holds no exceptions, so the kinds are compared as well; they would reveal an
    // exception reported ahead of its message.
    std::vector<Kind> kinds;
    for (const auto& e : crash_->entries()) {
        kinds.push_back(e.kind);
    }
    EXPECT_EQ(kinds, c.crashKinds);
    EXPECT_EQ(crash_->lines(), c.crashLines);
    EXPECT_EQ(ConsoleTypes(), c.consoleTypes);
    if (c.withException) {
        EXPECT_EQ(crash_->exceptions(), std::vector<std::exception_ptr>{kFailure});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TovuLoggerErrorWithException,
    testing::Values(ErrorCase{"NoMessage", true, std::nullopt, {Kind::Exception}, {}, {LogType::Exception}},
                    ErrorCase{"EmptyMessage",
                              true,
                              "",
                              {Kind::Log, Kind::Exception},
                              {""},
                              {LogType::Error, LogType::Exception}},
                    ErrorCase{"Message",
                              true,
                              "spin failed",
                              {Kind::Log, Kind::Exception},
                              {"spin failed"},
                              {LogType::Error, LogType::Exception}},
                    // Given no exception: the message, then a note instead of an empty report.
                    ErrorCase{"NoExceptionWithMessage",
                              false,
                              "spin failed",
                              {Kind::Log, Kind::Log},
                              {"spin failed", TovuLogger::kNoExceptionNote},
                              {LogType::Error, LogType::Error}},
                    ErrorCase{"NoExceptionNoMessage",
                              false,
                              std::nullopt,
                              {Kind::Log},
                              {TovuLogger::kNoExceptionNote},
                              {LogType::Error}}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// An empty message and a missing one print alike, and a breadcrumb without any field still writes
// its two colons.
TEST_F(TovuLoggerTest, BreadcrumbWithEmptyMessageEndsWithTheSecondColon) {
    TovuLogger::Breadcrumb("", "AssetLoader", "Initialize");
    TovuLogger::Breadcrumb(Breadcrumb::Create().ClassName("ReferrerService").MethodName("Init"));
    TovuLogger::Breadcrumb(Breadcrumb::Create());
    EXPECT_EQ(crash_->lines(),
              (std::vector<std::string>{"AssetLoader:Initialize:", "ReferrerService:Init:", "::"}));
}

// "step {1}" refers to an argument that does not exist, so Log writes it unformatted and both
// sinks end up with the same text.
TEST_F(TovuLoggerTest, BreadcrumbGoesToTheConsoleOnlyWhileItIsEnabled) {
    EnableConsoleAfterSetUp();
    TovuLogger::Breadcrumb("step {1}", "UserManager", "LoginIfNeeded");
    EXPECT_EQ(console_->Texts(LogType::Info), std::vector<std::string>{"UserManager:LoginIfNeeded:step {1}"});
    EXPECT_EQ(crash_->lines(), std::vector<std::string>{"UserManager:LoginIfNeeded:step {1}"});
}

// A text given to Log and the text the console should show. The two differ in the EscapedBraces
// case alone.
struct FormatCase {
    const char* name;
    std::string message;
    std::string written;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class TovuLoggerFormat : public TovuLoggerTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(TovuLoggerFormat, WritesTheFormattedOrThePlainText) {
    EnableConsoleAfterSetUp();
    EXPECT_NO_THROW(TovuLogger::Log(GetParam().message));
    ASSERT_EQ(console_->entries().size(), 1u);
    EXPECT_EQ(console_->entries()[0].type, LogType::Info);
    EXPECT_EQ(console_->entries()[0].text, GetParam().written);
    EXPECT_TRUE(crash_->entries().empty());
}

// TripleBrace shows that the conversion is all or nothing: the first two braces would give "{",
// but the third has no partner, so all three are written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TovuLoggerFormat,
    testing::Values(FormatCase{"Plain", "loaded 3 packs", "loaded 3 packs"}, FormatCase{"Empty", "", ""},
                    FormatCase{"LoneOpenBrace", "a { b", "a { b"},
                    FormatCase{"LoneCloseBrace", "a } b", "a } b"},
                    FormatCase{"ItemWithoutArgument", "value {0}", "value {0}"},
                    FormatCase{"NamedItem", "{x}", "{x}"}, FormatCase{"JsonBody", R"({"a":1})", R"({"a":1})"},
                    FormatCase{"EscapedBraces", "a {{b}} c", "a {b} c"},
                    FormatCase{"TripleBrace", "{{{", "{{{"}, FormatCase{"TrailingBrace", "end {", "end {"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct ColorCase {
    const char* name;
    Color color;
    std::string message;
    std::string written;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

class TovuLoggerColor : public TovuLoggerTest, public testing::WithParamInterface<ColorCase> {};

TEST_P(TovuLoggerColor, WrapsTheMessageInBoldAndColour) {
    EnableConsoleAfterSetUp();
    TovuLogger::Log(GetParam().message, GetParam().color);
    EXPECT_EQ(console_->Texts(LogType::Info), std::vector<std::string>{GetParam().written});
    EXPECT_TRUE(crash_->entries().empty());
}

// Channels are multiplied by 255 and rounded: 0.5 gives 127.5, then 128, "80"; 0.2 gives 51, "33".
// In Clamped, 2 becomes 1 and -1 becomes 0, hence FF and 00. Alpha does not enter the text, and a
// channel that is not a number drops both the colour and the bold.
INSTANTIATE_TEST_SUITE_P(
    Cases, TovuLoggerColor,
    testing::Values(
        ColorCase{"Orange", Color(1, 0.5f, 0), "hi", "<b><color=#FF8000>hi</color></b>"},
        ColorCase{"AlphaLeftOut", Color(0, 0, 1, 0.25f), "hi", "<b><color=#0000FF>hi</color></b>"},
        ColorCase{"Clamped", Color(2, -1, 0.2f), "hi", "<b><color=#FF0033>hi</color></b>"},
        ColorCase{"MessageWithBrace", Color(1, 1, 1), "a { b", "<b><color=#FFFFFF>a { b</color></b>"},
        ColorCase{"NotANumberFallsBackToPlain", Color(std::nanf(""), 0, 0), "hi", "hi"}),
    [](const testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

// The console is on, so the empty record comes from this overload itself and not from a disabled
// console.
TEST_F(TovuLoggerTest, WarnWithColourDoesNothingEvenWithTheConsoleOn) {
    EnableConsoleAfterSetUp();
    TovuLogger::Warn("ignored", Color(1, 0, 0));
    EXPECT_TRUE(console_->entries().empty());
    EXPECT_TRUE(crash_->entries().empty());
}

TEST_F(TovuLoggerTest, ConsoleEntriesComeBeforeCrashLines) {
    EnableConsoleAfterSetUp();
    std::vector<std::string> order;
    // Writes into the same vector as the console sink below. Two separate recorders could not show
    // which sink was served first, as their lists share no common order.
    struct Spy final : Platform::ICrashReporter {
        std::vector<std::string>* order;
        void Log(const std::string& t) override { order->push_back("crash line " + t); }
        void LogException(const std::exception_ptr&) override { order->push_back("crash exception"); }
        void SetUserId(const std::string&) override {}
    };
    auto spy = std::make_shared<Spy>();
    spy->order = &order;
    CrashReporter::SetCurrent(spy);
    const auto key = Console::AddSink([&](const Engine::LogEntry& e) {
        order.push_back(e.type == LogType::Exception ? "console exception" : "console " + e.text);
    });
    TovuLogger::Warn("w", kFailure);
    // The sink holds order by reference, so it has to be gone before order leaves scope.
    Console::RemoveSink(key);
    EXPECT_EQ(order, (std::vector<std::string>{"console w", "console exception", "crash line w",
                                               "crash exception"}));
}

TEST_F(TovuLoggerTest, FailingSinksNeverReachTheCaller) {
    // With the console off, Log would return before it reached the throwing sink; switching it on
    // exercises both failures.
    EnableConsoleAfterSetUp();
    struct Throwing final : Platform::ICrashReporter {
        void Log(const std::string&) override { throw std::runtime_error("down"); }
        void LogException(const std::exception_ptr&) override { throw std::runtime_error("down"); }
        void SetUserId(const std::string&) override {}
    };
    CrashReporter::SetCurrent(std::make_shared<Throwing>());
    const auto key =
        Console::AddSink([](const Engine::LogEntry&) { throw std::runtime_error("console down"); });
    for (const auto& op : AllOperations()) {
        EXPECT_NO_THROW(op.run()) << op.name;
    }
    Console::RemoveSink(key);
}

// The three lines come from the three calls, the two exceptions from Warn and Error. They arrive
// because each console write has its own guard; a single guard around a whole method would skip
// the crash lines after the first throw.
TEST_F(TovuLoggerTest, AFailingConsoleDoesNotCostTheCrashLogItsLines) {
    EnableConsoleAfterSetUp();
    const auto key =
        Console::AddSink([](const Engine::LogEntry&) { throw std::runtime_error("console down"); });
    TovuLogger::Warn("w", kFailure);
    TovuLogger::Error(kFailure, "e");
    TovuLogger::Breadcrumb("", "AssetLoader", "Initialize");
    Console::RemoveSink(key);
    EXPECT_EQ(crash_->lines(), (std::vector<std::string>{"w", "e", "AssetLoader:Initialize:"}));
    EXPECT_EQ(crash_->exceptions().size(), 2u);
}

// The logger passes its text on unchanged, so the replacement is made on the crash reporter's
// side. The words before the token stay readable.
TEST_F(TovuLoggerTest, SecretsInLogLinesAreRedactedByTheCrashLog) {
    TovuLogger::Error("reply: Authorization: Bearer abc.def.ghi");
    EXPECT_EQ(crash_->lines(), std::vector<std::string>{"reply: Authorization: Bearer [redacted]"});
}

// Meets HasFullTypeName, which asks for nothing more than a static member convertible to
// std::string_view.
struct NamedThing {
    static constexpr std::string_view kFullTypeName = "Tovu.Core.Flow.FlowManager";
};

// Both calls write the fixed method name Initialize and an empty message, hence the closing colon;
// the three texts given to the first leave no trace.
TEST_F(TovuLoggerTest, BreadCrumbExtensionUsesTheFullTypeNameAndIgnoresTheTexts) {
    BreadCrumbExtensions::BreadCrumb(NamedThing{}, "Other", "Method", "message");
    BreadCrumbExtensions::BreadCrumbOfType("Tovu.Slot.SlotController");
    EXPECT_EQ(crash_->lines(), (std::vector<std::string>{"Tovu.Core.Flow.FlowManager:Initialize:",
                                                         "Tovu.Slot.SlotController:Initialize:"}));
}

// TypeName is called through the base reference to check that the override is reached. ToString
// joins the type name, the message and the inner exception, and prints a std::runtime_error as
// "std::exception".
TEST(TovuExceptionTest, IsAnEngineExceptionWithItsOwnName) {
    auto inner = std::make_exception_ptr(std::runtime_error("disk"));
    const Error::TovuException e("Can't find popup default parent", inner);
    const Engine::Exception& base = e;
    EXPECT_EQ(base.TypeName(), "TovuException");
    EXPECT_STREQ(e.what(), "Can't find popup default parent");
    EXPECT_EQ(e.InnerException(), inner);
    EXPECT_EQ(e.ToString(), "TovuException: Can't find popup default parent ---> std::exception: disk");
    EXPECT_EQ(Error::TovuException("plain").InnerException(), nullptr);
}

}  // namespace
}  // namespace Tovu::Core::Logger

#pragma once

#include <exception>
#include <optional>
#include <string>

#include "core/logger/Breadcrumb.h"
#include "core/logger/LogOption.h"
#include "engine/base/Math.h"

namespace Tovu::Core::Logger {

// The game's one logging entry point. It writes to the engine console and to the crash reporter
// (Platform::CrashReporter::Current()). Its first use switches the console off for the rest of the process,
// so in a running game only what goes to the crash log remains: warnings, errors, exceptions and
// breadcrumbs; information lines reach nothing. Each operation writes its console entries before its
// crash-log lines, and a message before its exception. Nothing is thrown to the caller.
class TovuLogger {
public:
    TovuLogger() = delete;

    // The option information lines are written with; the set-up makes it NoStacktrace.
    static LogOption logOption;

    // Information line, console only and only while the console is enabled. The text is treated as a
    // composite format text with no arguments ("{{" and "}}" stand for braces); a text that is not a valid
    // one, such as "a { b" or "{0}", is written as it stands.
    static void Log(const std::string& message);
    // Information line in bold and the colour as "#RRGGBB".
    static void Log(const std::string& message, const Engine::Color& color);

    // Warning line on both sinks; then, when `e` is given, the exception on both.
    static void Warn(const std::string& message, const std::exception_ptr& e = nullptr);
    // Does nothing.
    static void Warn(const std::string& message, const Engine::Color& color);

    static void Error(const std::string& message);
    // The message (when given) and then the exception, on both sinks. Without an exception there is nothing
    // to report: the message is followed by an error line saying so, and no exception report is made.
    static void Error(const std::exception_ptr& e, const std::optional<std::string>& message = std::nullopt);

    // A trail line "className:methodName:message": console through Log, crash log always.
    static void Breadcrumb(const std::optional<std::string>& message,
                           const std::optional<std::string>& className,
                           const std::optional<std::string>& methodName);
    static void Breadcrumb(const Logger::Breadcrumb& breadcrumb);

    // The line written in place of a report when Error is given no exception.
    static constexpr const char* kNoExceptionNote = "Error reported without an exception";

    // Tests only: the next use runs the static set-up again (and so switches the console off again).
    static void ResetStaticSetUpForTests();

private:
    static void EnsureSetUp() noexcept;
    static bool setUp_;
};

}  // namespace Tovu::Core::Logger

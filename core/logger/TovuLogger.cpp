/*
 * Routes log text to two sinks, the engine console and the current crash reporter. The logging
 * methods first go through EnsureSetUp, which on first use records that it ran, sets the log
 * option and switches the console off. Information lines are formatted and go to the console;
 * plain warnings, errors and breadcrumbs also go to the crash log. Each sink write has its own
 * guard, so one that throws does not stop the next.
 */
#include "core/logger/TovuLogger.h"

#include <cmath>
#include <cstdio>

#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"

namespace Tovu::Core::Logger {

using Engine::Console;
using Engine::LogType;
using Platform::CrashReporter;

LogOption TovuLogger::logOption = LogOption::None;
bool TovuLogger::setUp_ = false;

namespace {

// A composite format text applied to no arguments: "{{" and "}}" become single braces, and any other brace
// (a lone one or a format item, which has no argument to refer to) makes the text invalid.
std::optional<std::string> FormatWithoutArguments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            // A doubled brace yields one, and the extra ++i skips its twin: "{{b}}" becomes "{b}".
            // In "{{{" the third brace has no partner, so the whole text is rejected, not just its
            // end.
            if (i + 1 < text.size() && text[i + 1] == c) {
                out += c;
                ++i;
                continue;
            }
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

// One colour channel from 0..1 to two hexadecimal digits; nothing for a value that is not a number.
bool AppendChannel(std::string& out, float value) {
    if (!std::isfinite(value)) {
        return false;
    }
    const float clamped = value < 0 ? 0.0f : (value > 1 ? 1.0f : value);
    // Room for two digits and the terminating zero. The clamp keeps the rounded value within
    // 0..255, so a third digit cannot occur; 0.5 gives 127.5, which lround takes to 128, "80".
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(std::lround(clamped * 255.0f)));
    out += digits;
    return true;
}

// Each sink write stands alone: a failing console must not cost the crash log its line, and no failure
// reaches the caller.
template <class F>
void Guarded(F&& write) noexcept {
    try {
        write();
    } catch (...) {
    }
}

void ConsoleEntry(LogType type, const std::string& text) {
    Guarded([&] { Console::Log(type, text); });
}
void ConsoleException(const std::exception_ptr& e) {
    Guarded([&] { Console::LogException(e); });
}
void CrashLine(const std::string& text) {
    Guarded([&] { CrashReporter::Current()->Log(text); });
}
void CrashException(const std::exception_ptr& e) {
    Guarded([&] { CrashReporter::Current()->LogException(e); });
}

}  // namespace

void TovuLogger::EnsureSetUp() noexcept {
    if (setUp_) {
        return;
    }
    // Set before the rest, so a logging call made while the set-up runs returns at the check
    // above.
    setUp_ = true;
    logOption = LogOption::NoStacktrace;
    Console::set_enabled(false);
}

void TovuLogger::ResetStaticSetUpForTests() {
    setUp_ = false;
    logOption = LogOption::None;
}

void TovuLogger::Log(const std::string& message) {
    Guarded([&] {
        EnsureSetUp();
        // On first use EnsureSetUp has just switched the console off, so that line ends here,
        // before any formatting.
        if (!Console::enabled()) {
            return;
        }
        const auto formatted = FormatWithoutArguments(message);
        ConsoleEntry(LogType::Info, formatted ? *formatted : message);
    });
}

void TovuLogger::Log(const std::string& message, const Engine::Color& color) {
    Guarded([&] {
        EnsureSetUp();
        if (!Console::enabled()) {
            return;
        }
        std::string text = "<b><color=#";
        if (!AppendChannel(text, color.r) || !AppendChannel(text, color.g) || !AppendChannel(text, color.b)) {
            Log(message);
            return;
        }
        text += ">" + message + "</color></b>";
        // The wrapped text goes through the plain Log, so doubled braces in the message collapse
        // here too, while a lone brace leaves everything as written.
        Log(text);
    });
}

void TovuLogger::Warn(const std::string& message, const std::exception_ptr& e) {
    EnsureSetUp();
    ConsoleEntry(LogType::Warning, message);
    if (e) {
        ConsoleException(e);
    }
    CrashLine(message);
    if (e) {
        CrashException(e);
    }
}

// Writes to neither sink, yet counts as a use: if it comes first, it switches the console off.
void TovuLogger::Warn(const std::string&, const Engine::Color&) {
    EnsureSetUp();
}

void TovuLogger::Error(const std::string& message) {
    EnsureSetUp();
    ConsoleEntry(LogType::Error, message);
    CrashLine(message);
}

void TovuLogger::Error(const std::exception_ptr& e, const std::optional<std::string>& message) {
    EnsureSetUp();
    if (message) {
        ConsoleEntry(LogType::Error, *message);
    }
    if (e) {
        ConsoleException(e);
    } else {
        ConsoleEntry(LogType::Error, kNoExceptionNote);
    }
    if (message) {
        CrashLine(*message);
    }
    if (e) {
        CrashException(e);
    } else {
        CrashLine(kNoExceptionNote);
    }
}

void TovuLogger::Breadcrumb(const std::optional<std::string>& message,
                            const std::optional<std::string>& className,
                            const std::optional<std::string>& methodName) {
    // Logger:: is needed because plain Breadcrumb names the member function here. The guard also
    // covers copying the texts.
    Guarded([&] { Breadcrumb(Logger::Breadcrumb::Create(message, className, methodName)); });
}

void TovuLogger::Breadcrumb(const Logger::Breadcrumb& breadcrumb) {
    Guarded([&] {
        EnsureSetUp();
        const std::string text = breadcrumb.ToString();
        Log(text);
        // Takes the raw text: a breadcrumb holding "{{" shows "{" on the console but keeps both
        // braces here.
        CrashLine(text);
    });
}

}  // namespace Tovu::Core::Logger

#pragma once

#include <memory>

#include "platform/crashlog/ICrashReporter.h"

namespace Tovu::Platform {

// The process-wide crash reporter. Until the application sets one, a reporter that drops everything is in
// place, so logging code never has to test for null.
class CrashReporter {
public:
    // Held by value so a replacement during a call does not pull the reporter away from under the caller.
    static std::shared_ptr<ICrashReporter> Current();
    // Null puts the drop-everything reporter back.
    static void SetCurrent(std::shared_ptr<ICrashReporter> reporter);

    // Sends failures that escape engine callbacks (Console::UnhandledException) to whichever reporter is
    // current when they happen: a line "Unhandled exception in <where>" and then the exception. The game's
    // logger switches the console off, so without this such failures would leave no trace. Attaching twice
    // subscribes once.
    static void AttachToUnhandledExceptions();
    static void DetachFromUnhandledExceptions();
    static bool IsAttachedToUnhandledExceptions();
};

}  // namespace Tovu::Platform

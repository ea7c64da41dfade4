#pragma once

#include <exception>
#include <string>

namespace Tovu::Engine {

// Where a failure goes that a guarded callback caught and swallowed (a handler of a guarded event). This
// layer cannot reach the console, so the console installs itself here when it is part of the program; until a
// reporter is installed, a report is written to standard error as "[exception] <where>: <failure>".
using UnhandledFailureReporter = void (*)(const std::exception_ptr& failure, const std::string& where);

// Installs `reporter` (null restores the standard-error fallback) and returns the one it replaces.
UnhandledFailureReporter SetUnhandledFailureReporter(UnhandledFailureReporter reporter);

// Hands `failure` to the installed reporter; `where` names the callback it escaped from.
void ReportUnhandledFailure(const std::exception_ptr& failure, const std::string& where);

}  // namespace Tovu::Engine

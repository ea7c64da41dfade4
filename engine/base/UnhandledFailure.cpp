#include "engine/base/UnhandledFailure.h"

#include <cstdio>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {
// Constant-initialised, so a reporter installed while other files are still being initialised is never
// overwritten afterwards.
constinit UnhandledFailureReporter g_reporter = nullptr;
}  // namespace

UnhandledFailureReporter SetUnhandledFailureReporter(UnhandledFailureReporter reporter) {
    UnhandledFailureReporter previous = g_reporter;
    g_reporter = reporter;
    return previous;
}

void ReportUnhandledFailure(const std::exception_ptr& failure, const std::string& where) {
    if (g_reporter) {
        g_reporter(failure, where);
        return;
    }
    std::fprintf(stderr, "[exception] %s: %s\n", where.c_str(), DescribeException(failure).c_str());
}

}  // namespace Tovu::Engine

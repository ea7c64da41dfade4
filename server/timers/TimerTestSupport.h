/*
 * Swaps the process-wide crash reporter for a recording one during a test, so that logged lines
 * can be counted.
 */
#pragma once

// Test support for the countdown tests: the crash log the game's logger writes to, recorded.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Timers::Testing {

// Scoped: the reporter found at construction is put back on destruction, so nested captures must
// end in reverse order. Copying is disabled because a second destructor would restore the reporter
// again.
class CrashLogCapture {
public:
    CrashLogCapture() : previous_(Platform::CrashReporter::Current()) {
        Platform::CrashReporter::SetCurrent(recorder);
    }
    ~CrashLogCapture() { Platform::CrashReporter::SetCurrent(previous_); }
    CrashLogCapture(const CrashLogCapture&) = delete;
    CrashLogCapture& operator=(const CrashLogCapture&) = delete;

    // Counts lines, not occurrences: a line holding the text twice adds one.
    int CountLinesContaining(const std::string& part) const {
        const auto lines = recorder->lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    std::shared_ptr<Platform::RecordingCrashReporter> recorder =
        std::make_shared<Platform::RecordingCrashReporter>();

private:
    std::shared_ptr<Platform::ICrashReporter> previous_;
};

}  // namespace Tovu::Timers::Testing

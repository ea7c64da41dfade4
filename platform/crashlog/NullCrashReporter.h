#pragma once

#include "platform/crashlog/ICrashReporter.h"

namespace Tovu::Platform {

// Drops everything; the reporter in place until the application sets a real one.
class NullCrashReporter final : public ICrashReporter {
public:
    void Log(const std::string&) override {}
    void LogException(const std::exception_ptr&) override {}
    void SetUserId(const std::string&) override {}
};

}  // namespace Tovu::Platform

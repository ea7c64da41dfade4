#pragma once

#include <string>
#include <vector>

#include "platform/crashlog/ICrashReporter.h"

namespace Tovu::Platform {

// Keeps what it is given in memory, in order, for tests. Texts are redacted exactly as the file reporter
// redacts them, so a test can assert that no secret would reach a crash report.
class RecordingCrashReporter final : public ICrashReporter {
public:
    enum class Kind { Log, Exception, User };
    struct Entry {
        Kind kind = Kind::Log;
        // The line, the user id, or for an exception "Type: message ---> Inner: message", redacted.
        std::string text;
        std::exception_ptr exception;  // set for Kind::Exception
    };

    void Log(const std::string& text) override;
    void LogException(const std::exception_ptr& e) override;
    void SetUserId(const std::string& id) override;

    const std::vector<Entry>& entries() const { return entries_; }
    // Texts of the Log entries.
    std::vector<std::string> lines() const;
    std::vector<std::exception_ptr> exceptions() const;
    // Redacted descriptions of the reported exceptions.
    std::vector<std::string> exceptionTexts() const;
    const std::string& userId() const { return userId_; }
    // Every recorded text joined by newlines.
    std::string AllText() const;
    void Clear();

private:
    std::vector<Entry> entries_;
    std::string userId_;
};

}  // namespace Tovu::Platform

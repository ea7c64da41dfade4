/*
 * Keeps reports in memory as one ordered list instead of sending them. Each of the three reporting
 * calls appends an entry whose text has already gone through SecretRedactor, and the readers
 * filter that list by kind or join it, so order across kinds survives in entries() and AllText().
 * The current user id is held separately as well, and Clear drops both.
 */
#include "platform/crashlog/RecordingCrashReporter.h"

#include "platform/crashlog/ExceptionChain.h"
#include "platform/crashlog/SecretRedactor.h"

namespace Tovu::Platform {

namespace {
std::string Describe(const std::exception_ptr& e) {
    std::string text;
    for (const auto& link : ExceptionChain::Of(e)) {
        if (!text.empty()) {
            text += " ---> ";
        }
        text += link.type;
        if (!link.message.empty()) {
            text += ": " + link.message;
        }
    }
    // Redaction runs once over the joined chain, so a token in an inner exception's message is
    // masked just like one in the outermost.
    return SecretRedactor::Redact(text);
}
}  // namespace

void RecordingCrashReporter::Log(const std::string& text) {
    entries_.push_back({Kind::Log, SecretRedactor::Redact(text), nullptr});
}

void RecordingCrashReporter::LogException(const std::exception_ptr& e) {
    if (!e) {
        return;
    }
    // The pointer is stored beside the text so exceptions() can hand back the reported exception
    // itself, for a test to rethrow and inspect.
    entries_.push_back({Kind::Exception, Describe(e), e});
}

void RecordingCrashReporter::SetUserId(const std::string& id) {
    // Masked before it is stored, so userId() and the User entry hold the same text.
    userId_ = SecretRedactor::Redact(id);
    entries_.push_back({Kind::User, userId_, nullptr});
}

std::vector<std::string> RecordingCrashReporter::lines() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.kind == Kind::Log) {
            out.push_back(e.text);
        }
    }
    return out;
}

std::vector<std::exception_ptr> RecordingCrashReporter::exceptions() const {
    std::vector<std::exception_ptr> out;
    for (const auto& e : entries_) {
        if (e.kind == Kind::Exception) {
            out.push_back(e.exception);
        }
    }
    return out;
}

std::vector<std::string> RecordingCrashReporter::exceptionTexts() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.kind == Kind::Exception) {
            out.push_back(e.text);
        }
    }
    return out;
}

std::string RecordingCrashReporter::AllText() const {
    std::string out;
    for (const auto& e : entries_) {
        out += e.text;
        out += '\n';
    }
    return out;
}

void RecordingCrashReporter::Clear() {
    entries_.clear();
    userId_.clear();
}

}  // namespace Tovu::Platform

/*
 * Appends crash records to a file, one JSON object per line with a UTC time and a kind, after
 * passing their texts through the redactor. The file handle doubles as the on/off state: when
 * opening or writing fails, Fail closes and clears it, and later calls return at once. The logging
 * methods swallow exceptions, so a failure to record does not reach the caller.
 */
#include "platform/crashlog/FileCrashReporter.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/time/IsoTime.h"
#include "engine/time/Time.h"
#include "platform/crashlog/ExceptionChain.h"
#include "platform/crashlog/SecretRedactor.h"

namespace Tovu::Platform {

namespace {

using Json = nlohmann::json;

Json Record(const char* kind) {
    return Json{{"time", Engine::FormatIsoUtcMillis(Engine::Time::UtcNow())}, {"kind", kind}};
}

// Invalid UTF-8 in a text is replaced rather than failing the line.
std::string Dump(const Json& json) {
    // An indent of -1 selects the compact form, and JSON escapes line breaks inside texts, so a
    // record stays on one line.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

FileCrashReporter::FileCrashReporter(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ec;
    if (path_.has_parent_path()) {
        // The error code is not looked at: if the directory is missing, the open below fails and
        // reports it.
        std::filesystem::create_directories(path_.parent_path(), ec);
    }
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        Fail(std::strerror(errno));
    }
}

FileCrashReporter::~FileCrashReporter() {
    if (file_) {
        std::fclose(file_);
    }
}

void FileCrashReporter::Log(const std::string& text) {
    if (!file_) {
        return;
    }
    try {
        Json line = Record("log");
        line["text"] = SecretRedactor::Redact(text);
        WriteLine(Dump(line));
    } catch (...) {
        // A crash log must never become the crash.
    }
}

void FileCrashReporter::LogException(const std::exception_ptr& e) {
    if (!file_ || !e) {
        return;
    }
    try {
        // e is not null here, so the chain holds at least one link and front() is valid.
        const auto chain = ExceptionChain::Of(e);
        Json line = Record("exception");
        line["type"] = SecretRedactor::Redact(chain.front().type);
        line["message"] = SecretRedactor::Redact(chain.front().message);
        Json inner = Json::array();
        for (std::size_t i = 1; i < chain.size(); ++i) {
            inner.push_back({{"type", SecretRedactor::Redact(chain[i].type)},
                             {"message", SecretRedactor::Redact(chain[i].message)}});
        }
        line["inner"] = std::move(inner);
        WriteLine(Dump(line));
    } catch (...) {
    }
}

void FileCrashReporter::SetUserId(const std::string& id) {
    if (!file_) {
        return;
    }
    try {
        Json line = Record("user");
        line["text"] = SecretRedactor::Redact(id);
        WriteLine(Dump(line));
    } catch (...) {
    }
}

void FileCrashReporter::WriteLine(const std::string& line) {
    // Flushing after each line hands it to the operating system, so it survives a crash of the
    // process right afterwards.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF ||
        std::fflush(file_) != 0) {
        Fail(std::strerror(errno));
    }
}

void FileCrashReporter::Fail(const std::string& why) {
    if (file_) {
        std::fclose(file_);
        // Cleared before the console is called, so a log call arriving from there returns at once;
        // the destructor also relies on it to avoid closing twice.
        file_ = nullptr;
    }
    try {
        Engine::Console::Error("Crash log " + path_.string() + " cannot be written (" + why +
                               "); crash-log lines are dropped");
    } catch (...) {
    }
}

}  // namespace Tovu::Platform

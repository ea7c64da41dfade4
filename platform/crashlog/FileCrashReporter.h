#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/crashlog/ICrashReporter.h"

namespace Tovu::Platform {

// The local crash log: one JSON object per line, appended and flushed at once so the trail survives a crash.
//   {"time":"2026-01-01T00:00:00.000Z","kind":"log","text":"..."}
//   {"time":...,"kind":"exception","type":"...","message":"...","inner":[{"type":"...","message":"..."}]}
//   {"time":...,"kind":"user","text":"<player id>"}
// Times are the engine's UTC clock. Every text passes SecretRedactor first. When the file cannot be opened
// or written, the engine console says so once and later lines are dropped; nothing is thrown to the caller.
class FileCrashReporter final : public ICrashReporter {
public:
    // Creates the parent folder when missing and appends to an existing file.
    explicit FileCrashReporter(std::filesystem::path path);
    ~FileCrashReporter() override;
    FileCrashReporter(const FileCrashReporter&) = delete;
    FileCrashReporter& operator=(const FileCrashReporter&) = delete;

    void Log(const std::string& text) override;
    void LogException(const std::exception_ptr& e) override;
    void SetUserId(const std::string& id) override;

    const std::filesystem::path& path() const { return path_; }
    // False once the file could not be opened or a write failed.
    bool IsWritable() const { return file_ != nullptr; }

private:
    void WriteLine(const std::string& line);
    void Fail(const std::string& why);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

}  // namespace Tovu::Platform

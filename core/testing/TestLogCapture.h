#pragma once

// Test support for everything that logs: what the game's logger writes, raw and as the crash log keeps it,
// and what it sent to analytics. Header only, for test code.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "platform/crashlog/CrashReporter.h"
#include "platform/crashlog/RecordingCrashReporter.h"

namespace Tovu::Testing {

// Keeps every text exactly as the logger hands it over (before any redaction) and passes it on to a
// RecordingCrashReporter, which keeps what a crash report would store.
class TeeCrashReporter final : public Platform::ICrashReporter {
public:
    void Log(const std::string& text) override {
        raw.push_back(text);
        recorder.Log(text);
    }
    void LogException(const std::exception_ptr& e) override {
        if (e) {
            raw.push_back(Engine::DescribeException(e));
        }
        recorder.LogException(e);
    }
    void SetUserId(const std::string& id) override {
        raw.push_back(id);
        recorder.SetUserId(id);
    }

    std::vector<std::string> raw;
    Platform::RecordingCrashReporter recorder;
};

// While alive: the logger is set up afresh with the console switched back on (so information lines can be
// checked too), a TeeCrashReporter is the current crash reporter, and a new service locator holds an
// AnalyticsDispatcher whose events are recorded.
class TestLogCapture {
public:
    TestLogCapture() {
        Core::Logger::TovuLogger::ResetStaticSetUpForTests();
        Core::Logger::TovuLogger::Log("");   // the first use switches the console off ...
        Engine::Console::set_enabled(true);  // ... and the tests want the information lines as well
        console_ = std::make_unique<Engine::RecordingConsoleSink>();
        crash_ = std::make_shared<TeeCrashReporter>();
        Platform::CrashReporter::SetCurrent(crash_);
        ::Tovu::Services::ServiceLocator::Initialize();
        dispatcher_ = Analytics::Services::AnalyticsDispatcher::Create();
        ::Tovu::Services::ServiceLocator::Current()->Register<Analytics::Services::AnalyticsDispatcher>(
            dispatcher_);
        analytics_ = std::make_unique<Analytics::RecordingAnalyticsSink>(*dispatcher_);
    }
    ~TestLogCapture() {
        analytics_.reset();
        ::Tovu::Services::ServiceLocator::set_Current(nullptr);
        Platform::CrashReporter::SetCurrent(nullptr);
        console_.reset();
    }
    TestLogCapture(const TestLogCapture&) = delete;
    TestLogCapture& operator=(const TestLogCapture&) = delete;

    // Crash-log lines (warnings, errors, breadcrumbs), as stored.
    std::vector<std::string> CrashLines() const { return crash_->recorder.lines(); }
    int CountCrashLinesContaining(const std::string& part) const {
        const auto lines = CrashLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    // Everything the crash log keeps (lines, exceptions, the user id), as stored, one entry a line: what a
    // crash report would show.
    std::string CrashText() const { return crash_->recorder.AllText(); }
    std::vector<std::string> CrashExceptions() const { return crash_->recorder.exceptionTexts(); }
    std::vector<std::exception_ptr> Exceptions() const { return crash_->recorder.exceptions(); }
    std::vector<std::string> Console(Engine::LogType type) const { return console_->Texts(type); }
    // Every text that reached a sink, unredacted: console entries, crash-log lines and exception chains.
    std::vector<std::string> AllRawTexts() const {
        std::vector<std::string> texts = crash_->raw;
        for (const auto& entry : console_->entries()) {
            texts.push_back(entry.text);
            if (entry.exception) {
                texts.push_back(Engine::DescribeException(entry.exception));
            }
        }
        return texts;
    }
    // Every tech step's class and name, also raw texts that must not carry a secret.
    const Analytics::RecordingAnalyticsSink& analytics() const { return *analytics_; }
    Analytics::RecordingAnalyticsSink& analytics() { return *analytics_; }
    void Clear() {
        crash_->raw.clear();
        crash_->recorder.Clear();
        console_->Clear();
        analytics_->Clear();
    }

    // Fails the test when any logged text or analytics parameter contains one of the secrets.
    std::vector<std::string> Leaks(const std::vector<std::string>& secrets) const {
        std::vector<std::string> texts = AllRawTexts();
        for (const auto& event : analytics_->events()) {
            texts.push_back(event.ToString());
        }
        std::vector<std::string> leaks;
        for (const auto& text : texts) {
            for (const auto& secret : secrets) {
                if (!secret.empty() && text.find(secret) != std::string::npos) {
                    leaks.push_back(text.substr(0, 80));
                }
            }
        }
        return leaks;
    }

private:
    std::unique_ptr<Engine::RecordingConsoleSink> console_;
    std::shared_ptr<TeeCrashReporter> crash_;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> dispatcher_;
    std::unique_ptr<Analytics::RecordingAnalyticsSink> analytics_;
};

}  // namespace Tovu::Testing

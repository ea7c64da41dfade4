#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Exception.h"

namespace Tovu::Engine {

enum class LogType { Info, Warning, Error, Exception };

struct LogEntry {
    LogType type = LogType::Info;
    std::string text;
    std::exception_ptr exception;  // set for LogType::Exception
};

// The engine's console log. Entries go to the registered sinks while `enabled` is on (the game's logger turns
// it off at start). Failures that escape an engine callback are also raised on UnhandledException whatever
// the flag, so a crash reporter sees them in a running game.
class Console {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static bool enabled();
    static void set_enabled(bool on);

    static void Log(LogType type, const std::string& text);
    static void Info(const std::string& text) { Log(LogType::Info, text); }
    static void Warning(const std::string& text) { Log(LogType::Warning, text); }
    static void Error(const std::string& text) { Log(LogType::Error, text); }
    static void LogException(const std::exception_ptr& e);

    // Called by the engine for a failure that escaped a callback; `where` names the callback.
    static void ReportUnhandled(const std::exception_ptr& e, const std::string& where);
    static Event<const std::exception_ptr&, const std::string&>& UnhandledException();

    // Returns a key for RemoveSink. With no sink registered, entries go to standard error.
    static DelegateKey AddSink(Sink sink);
    static void RemoveSink(const DelegateKey& key);

    // Back to the start state: enabled, no sinks, no unhandled-exception handlers.
    static void Reset();
};

// Collects console entries for tests; removes itself when destroyed.
class RecordingConsoleSink {
public:
    RecordingConsoleSink();
    ~RecordingConsoleSink();
    RecordingConsoleSink(const RecordingConsoleSink&) = delete;
    RecordingConsoleSink& operator=(const RecordingConsoleSink&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> Texts(LogType type) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    DelegateKey key_;
};

}  // namespace Tovu::Engine

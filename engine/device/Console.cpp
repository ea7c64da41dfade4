/*
 * Turns messages and exceptions into log entries and sends them through Emit, which drops them
 * while disabled, prints to stderr when there are no sinks, and otherwise raises the sink event.
 * ReportUnhandled raises a second event for listeners to escaped failures. RecordingConsoleSink is
 * a sink that stays registered for its own lifetime.
 */
#include "engine/device/Console.h"

#include <cstdio>

#include "engine/base/UnhandledFailure.h"

namespace Tovu::Engine {

namespace {
struct ConsoleState {
    bool enabled = true;
    Event<const LogEntry&> sinks;
    Event<const std::exception_ptr&, const std::string&> unhandled;
};

ConsoleState& State() {
    // Built on first use, so it is ready even for a report made during static initialisation,
    // before main.
    static ConsoleState state;
    return state;
}

const char* Label(LogType type) {
    switch (type) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
    }
    return "?";
}

// Failures that guarded events swallow are reported like every other escaped failure. Installed when the
// console is part of the program, before main.
[[maybe_unused]] const UnhandledFailureReporter g_replacedReporter =
    SetUnhandledFailureReporter(&Console::ReportUnhandled);

void Emit(const LogEntry& entry) {
    auto& s = State();
    if (!s.enabled) {
        return;
    }
    // The first sink added replaces stderr output rather than joining it, so a recording sink also
    // keeps a test's output quiet.
    if (s.sinks.Empty()) {
        std::fprintf(stderr, "[%s] %s\n", Label(entry.type), entry.text.c_str());
        return;
    }
    s.sinks.Raise(entry);
}
}  // namespace

bool Console::enabled() {
    return State().enabled;
}
void Console::set_enabled(bool on) {
    State().enabled = on;
}

void Console::Log(LogType type, const std::string& text) {
    Emit(LogEntry{type, text, nullptr});
}

void Console::LogException(const std::exception_ptr& e) {
    Emit(LogEntry{LogType::Exception, DescribeException(e), e});
}

void Console::ReportUnhandled(const std::exception_ptr& e, const std::string& where) {
    Emit(LogEntry{LogType::Exception, where + ": " + DescribeException(e), e});
    // Outside the enabled check in Emit, so listeners hear of the failure even while logging is
    // off.
    State().unhandled.Raise(e, where);
}

Event<const std::exception_ptr&, const std::string&>& Console::UnhandledException() {
    return State().unhandled;
}

DelegateKey Console::AddSink(Sink sink) {
    return State().sinks.Add(std::move(sink));
}
void Console::RemoveSink(const DelegateKey& key) {
    State().sinks.Remove(key);
}

void Console::Reset() {
    auto& s = State();
    s.enabled = true;
    // Removes sinks whoever added them, so a RecordingConsoleSink made earlier records nothing
    // more.
    s.sinks.Clear();
    s.unhandled.Clear();
}

// The sink captures this, so the object must stay at its address until the destructor removes it
// by key.
RecordingConsoleSink::RecordingConsoleSink()
    : key_(Console::AddSink([this](const LogEntry& e) { entries_.push_back(e); })) {}

RecordingConsoleSink::~RecordingConsoleSink() {
    Console::RemoveSink(key_);
}

std::vector<std::string> RecordingConsoleSink::Texts(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.type == type) {
            out.push_back(e.text);
        }
    }
    return out;
}

}  // namespace Tovu::Engine

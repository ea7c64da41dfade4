#include "platform/crashlog/CrashReporter.h"

#include <string>

#include "engine/base/Event.h"
#include "engine/device/Console.h"
#include "platform/crashlog/NullCrashReporter.h"

namespace Tovu::Platform {

namespace {
struct State {
    std::shared_ptr<ICrashReporter> current = std::make_shared<NullCrashReporter>();
    Engine::DelegateKey unhandledKey;
};

State& GetState() {
    static State state;
    return state;
}

void OnUnhandled(const std::exception_ptr& e, const std::string& where) {
    // Runs inside the engine's own failure handling: nothing may escape from here.
    try {
        auto reporter = CrashReporter::Current();
        reporter->Log("Unhandled exception in " + where);
        reporter->LogException(e);
    } catch (...) {
    }
}
}  // namespace

std::shared_ptr<ICrashReporter> CrashReporter::Current() {
    return GetState().current;
}

void CrashReporter::SetCurrent(std::shared_ptr<ICrashReporter> reporter) {
    GetState().current = reporter ? std::move(reporter) : std::make_shared<NullCrashReporter>();
}

void CrashReporter::AttachToUnhandledExceptions() {
    if (IsAttachedToUnhandledExceptions()) {
        return;
    }
    GetState().unhandledKey = Engine::Console::UnhandledException().Add(&OnUnhandled);
}

void CrashReporter::DetachFromUnhandledExceptions() {
    auto& state = GetState();
    if (state.unhandledKey.IsValid()) {
        Engine::Console::UnhandledException().Remove(state.unhandledKey);
        state.unhandledKey = {};
    }
}

bool CrashReporter::IsAttachedToUnhandledExceptions() {
    const auto& key = GetState().unhandledKey;
    // The console's reset drops its handlers, so the key alone does not prove we are still subscribed.
    return key.IsValid() && Engine::Console::UnhandledException().Contains(key);
}

}  // namespace Tovu::Platform

/*
 * Keeps one process-wide pair of callbacks in a function-local static, which Set() replaces as a
 * whole, Clear() empties and the other two methods call.
 */
#include "flow/loading/BootstrapHook.h"

#include <utility>

#include "core/logger/TovuLogger.h"

namespace Tovu::Loading {

namespace {

struct Hook {
    std::function<void()> initialize;
    std::function<bool()> initialized;
};

Hook& Current() {
    static Hook hook;
    return hook;
}

}  // namespace

void BootstrapHook::Set(std::function<void()> initialize, std::function<bool()> initialized) {
    Current() = Hook{std::move(initialize), std::move(initialized)};
}

void BootstrapHook::Clear() {
    Current() = Hook{};
}

void BootstrapHook::Initialize() {
    if (!Current().initialize) {
        Core::Logger::TovuLogger::Error("No bootstrap is set: the services were not created");
        return;
    }
    Current().initialize();
}

bool BootstrapHook::Initialized() {
    // The first operand guards the second: calling an empty std::function would throw
    // std::bad_function_call.
    return Current().initialized && Current().initialized();
}

}  // namespace Tovu::Loading

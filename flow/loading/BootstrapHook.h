#pragma once

#include <functional>

namespace Tovu::Loading {

// The process's start-up work as the first scene runs it. The services come into being above this folder (the
// composition root creates and wires them), so the root hands the work in before the first scene loads.
class BootstrapHook {
public:
    // `initialize` brings the services up (once per process: a second call returns at once); `initialized`
    // tells whether that has begun.
    static void Set(std::function<void()> initialize, std::function<bool()> initialized);
    static void Clear();
    // Runs the work; without any set, logs an error and does nothing (nothing would be registered).
    static void Initialize();
    // False when nothing is set.
    static bool Initialized();
};

}  // namespace Tovu::Loading

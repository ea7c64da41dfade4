#pragma once

// A bootstrap hook for tests (included only by *_test.cpp files and their support headers).
#include "flow/loading/BootstrapHook.h"

namespace Tovu::Loading::Testing {

// While alive, the process's bootstrap hook: Initialize counts its calls and marks the services as up;
// `bootstrapped` can also be set directly. Its end clears the hook, whatever the test did in between.
class TestBootstrapHook {
public:
    int initializations = 0;
    bool bootstrapped = false;

    explicit TestBootstrapHook(bool alreadyBootstrapped = false) : bootstrapped(alreadyBootstrapped) {
        BootstrapHook::Set(
            [this] {
                ++initializations;
                bootstrapped = true;
            },
            [this] { return bootstrapped; });
    }
    ~TestBootstrapHook() { BootstrapHook::Clear(); }
    TestBootstrapHook(const TestBootstrapHook&) = delete;
    TestBootstrapHook& operator=(const TestBootstrapHook&) = delete;
};

}  // namespace Tovu::Loading::Testing

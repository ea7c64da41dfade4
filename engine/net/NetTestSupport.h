#pragma once

#include <chrono>

namespace Tovu::Engine::NetTest {

// Test support: polls a transport or client until `done()` holds, with a bounded real-time budget so a fault
// fails the test instead of hanging it. Each Poll may block up to 20 ms waiting for socket activity, which is
// not a sleep: it returns as soon as there is something to do.
template <class Pollable, class Pred>
bool PollUntil(Pollable& transport, Pred done, std::chrono::seconds budget = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        transport.Poll(20);
    }
    return true;
}

}  // namespace Tovu::Engine::NetTest

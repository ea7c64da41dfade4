#pragma once

#include <memory>

#include "app/bootstrap/BootstrapEnvironment.h"

namespace Tovu::Services {

// The one place where the process's services come into being: once per process it initialises the object
// pool, creates the service locator, registers the game's services in their fixed order and initialises the
// six that need it. Main thread only.
class Bootstrapper {
public:
    // True from the moment Initialize begins its work, so calls made during or after a failed start-up
    // return at once.
    static bool Initialized();
    static void Initialize();
    // The per-run settings; set before Initialize (the app does it before the first scene loads).
    static void Configure(BootstrapEnvironment environment);
    static const BootstrapEnvironment& environment();
    // Drops the locator with its services, the server client and the environment; the app calls it on the
    // way out, before the hosted services and the HTTP client the services hold go.
    static void Shutdown();
    // Lets a test process start over: Shutdown, and not initialised any more.
    static void ResetForTests();
};

}  // namespace Tovu::Services

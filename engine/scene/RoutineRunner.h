#pragma once

#include "engine/async/Routine.h"

namespace Tovu::Engine {

// The process-wide host of routines that belong to no scene object: scene loads never stop them. Services
// and data assets that need a delay or a per-frame loop start theirs here. Goes through the current engine
// (InvalidOperationException when none runs).
class RoutineRunner {
public:
    static RoutineHandle Start(Routine routine);
    static void Stop(const RoutineHandle& handle) { handle.Stop(); }
    // Stops every routine started here.
    static void StopAll();
    // The owner key of these routines in the engine's scheduler.
    static const void* Owner();
};

}  // namespace Tovu::Engine

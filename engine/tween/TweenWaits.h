#pragma once

#include "engine/async/Routine.h"
#include "engine/tween/Tween.h"

namespace Tovu::Engine {

// Routine waits on tweens. Like every routine wait they are checked in the frame's routine step (before the
// tweens advance), so a routine resumes in the frame after the one in which the tween completed or died.
//
//   co_await WaitForCompletion(tween);   // completed, or killed before completing
//   co_await WaitForKill(tween);         // killed (a completed tween that is not auto-killed still waits)
//   co_await tween;                      // same as WaitForCompletion
inline WaitUntil WaitForCompletion(Tween tween) {
    return WaitUntil([tween] { return !tween.IsActive() || tween.IsComplete(); });
}

inline WaitUntil WaitForKill(Tween tween) {
    return WaitUntil([tween] { return !tween.IsActive(); });
}

// Lets a routine co_await a tween (or a sequence) directly.
inline WaitUntil ToRoutineWait(const Tween& tween) {
    return WaitForCompletion(tween);
}

}  // namespace Tovu::Engine

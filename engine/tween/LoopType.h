#pragma once

namespace Tovu::Engine {

// How a tween with several loops repeats: from the start each time, back and forth, or going on from where
// the last loop ended (each loop adds the tween's change once more).
enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

}  // namespace Tovu::Engine

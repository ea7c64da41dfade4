#pragma once

namespace Tovu::Timers {

// How a countdown shown on a text ended.
enum class TimerResult { Complete = 0, Cancelled = 1, Other = 2 };

}  // namespace Tovu::Timers

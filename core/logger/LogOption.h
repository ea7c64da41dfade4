#pragma once

namespace Tovu::Core::Logger {

// Whether an information line carries a stack trace. The engine console keeps none, so the option only
// records the logger's intent.
enum class LogOption { None, NoStacktrace };

}  // namespace Tovu::Core::Logger

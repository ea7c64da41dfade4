#pragma once

#include <string>

#include "engine/time/Clock.h"

namespace Tovu::Engine {

// `time` as "2026-01-01T12:34:56.789Z": UTC, to the millisecond (truncated), the form log lines and local
// service records are written in.
std::string FormatIsoUtcMillis(UtcTime time);

}  // namespace Tovu::Engine

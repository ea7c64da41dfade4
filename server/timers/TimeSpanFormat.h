#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace Tovu::Timers {

using TimeSpan = std::chrono::system_clock::duration;

// A time span in a pattern: "d"/"dd".. the whole days (at least as many digits as letters), "h"/"hh" the
// hours (0 to 23), "m"/"mm" the minutes, "s"/"ss" the seconds, "f".."fffffff" fractions of a second; a
// backslash makes the next character literal and text in single or double quotes is literal; "%" is ignored.
// Other characters that are not letters stand for themselves. A pattern with any other letter outside quotes
// (such as "dd days") is malformed and comes back as it stands instead of failing. The sign is not shown: the
// span is taken as its absolute value, cut (not rounded) to each unit.
std::string FormatTimeSpan(TimeSpan span, std::string_view pattern);

// The text form of a span: "[-]d.hh:mm:ss" (the day part only when there are days).
std::string TimeSpanText(TimeSpan span);

}  // namespace Tovu::Timers

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Clock.h"

namespace Tovu::Engine {

// Dates as text: ISO 8601 with a zone, the form dates take on the wire and in stored records.
class Iso8601 {
public:
    // "2026-01-01T12:34:56Z", with up to seven fraction digits when the time has a fraction
    // ("2026-01-01T12:34:56.25Z"). The earliest and latest representable times are written as
    // "0001-01-01T00:00:00Z" and "9999-12-31T23:59:59.9999999Z".
    static std::string Format(UtcTime time);
    // Reads "YYYY-MM-DD", optionally followed by "THH:MM", ":SS", a fraction and a zone: "Z" or an offset
    // "+HH:MM", "+HHMM", "+HH" (or with "-"). Text without a zone is taken as UTC. Dates outside what UtcTime
    // holds (such as "0001-01-01") become its earliest or latest value. Nothing for text that is not a date.
    static std::optional<UtcTime> Parse(std::string_view text);
};

}  // namespace Tovu::Engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tovu::TestServer {

// Dates on the wire: ISO 8601 in UTC with milliseconds and "Z", e.g. "2024-05-01T12:00:00.000Z".
class IsoTime {
public:
    static constexpr std::int64_t kSecond = 1000;
    static constexpr std::int64_t kMinute = 60 * kSecond;
    static constexpr std::int64_t kHour = 60 * kMinute;
    static constexpr std::int64_t kDay = 24 * kHour;

    static std::string Format(std::int64_t unixMs);
    // Reads "YYYY-MM-DDTHH:MM:SS[.fff]" followed by "Z" or "+hh:mm"/"-hh:mm". nullopt for anything else.
    static std::optional<std::int64_t> Parse(std::string_view text);
    // The first UTC midnight strictly after the given instant.
    static std::int64_t NextUtcMidnight(std::int64_t unixMs);
};

}  // namespace Tovu::TestServer

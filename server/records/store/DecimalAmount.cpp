/*
 * Converts decimal amounts to and from text with integer arithmetic alone, so no digit is ever
 * rounded. Both directions work on an unsigned magnitude and treat the sign separately.
 */
#include "server/records/store/DecimalAmount.h"

#include <cstdlib>
#include <limits>

namespace Tovu::Store {

std::string DecimalAmount::ToString() const {
    const bool negative = units < 0;
    // The magnitude as unsigned, so that the smallest int64 has one too.
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    // Both fields are public, so a scale outside 0 to kMaxScale can arrive here; it is clamped to
    // the nearer end.
    const int clamped = scale < 0 ? 0 : (scale > kMaxScale ? kMaxScale : scale);
    if (clamped > 0) {
        // Pads so that one digit stands before the point: {5, 3} becomes "0005" and then "0.005".
        if (digits.size() <= static_cast<std::size_t>(clamped)) {
            digits.insert(0, static_cast<std::size_t>(clamped) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(clamped), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

std::optional<DecimalAmount> DecimalAmount::Parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Both sides of a point need a digit, so "4." and ".5" are refused, as is a lone "-".
    if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
        fraction.size() > static_cast<std::size_t>(kMaxScale)) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Tested before multiplying, so the magnitude never passes kLimit and the casts below
            // stay in range.
            if (magnitude > (kLimit - digit) / 10) {
                return std::nullopt;
            }
            magnitude = magnitude * 10 + digit;
        }
    }
    DecimalAmount amount;
    amount.units = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // Trailing zeros count towards the scale: "4.90" gives {490, 2}.
    amount.scale = static_cast<int>(fraction.size());
    return amount;
}

}  // namespace Tovu::Store

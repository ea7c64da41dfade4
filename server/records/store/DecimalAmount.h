#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tovu::Store {

// An exact decimal amount: units x 10^-scale (4.99 is {499, 2}, 10 is {10, 0}). Store prices are kept this
// way rather than as binary floating point, so that a price is reported with exactly the digits the store
// gave (trailing zeros included: "4.90" stays "4.90") and never passes through the device's number format.
struct DecimalAmount {
    static constexpr int kMaxScale = 18;

    std::int64_t units = 0;
    int scale = 0;  // 0 to kMaxScale digits after the point

    // Invariant text: "-" when negative, the digits, "." and `scale` fraction digits when scale > 0
    // ({499, 2} gives "4.99", {-5, 1} gives "-0.5", {10, 0} gives "10"). No digit grouping, whatever the
    // culture.
    std::string ToString() const;
    // Reads invariant text: an optional "-", digits, and optionally "." followed by at least one digit
    // ("4.99", "-0.5", "10"). Nothing for anything else (grouping, a comma, exponents, spaces, too many
    // digits).
    static std::optional<DecimalAmount> Parse(std::string_view text);

    bool operator==(const DecimalAmount&) const = default;
};

}  // namespace Tovu::Store

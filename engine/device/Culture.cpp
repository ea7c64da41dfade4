/*
 * Turns integers and doubles into grouped decimal text with the separators of a Culture object,
 * and keeps the one process-wide culture that Current hands out. Integers go through their
 * unsigned magnitude; doubles are printed at length by snprintf and rounded on the text. Both
 * paths pass bare digits to Group and deal with the sign outside it. Use and Reset assign into the
 * same static object, so a reference obtained earlier from Current shows the new conventions too.
 */
#include "engine/device/Culture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Tovu::Engine {

namespace {
Culture& Installed() {
    static Culture culture;
    return culture;
}

std::string Magnitude(std::int64_t value) {
    // Through the unsigned type, so the most negative value has a magnitude too.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return std::to_string(magnitude);
}
}  // namespace

const Culture& Culture::EnUs() {
    static const Culture enUs;
    return enUs;
}

const Culture& Culture::Current() {
    return Installed();
}
void Culture::Use(const Culture& culture) {
    Installed() = culture;
}
void Culture::Reset() {
    Installed() = EnUs();
}

// A separator goes before digit i when the digits left, n - i, are a multiple of three: "1234567"
// gets one at i = 1 and i = 4. The i > 0 test keeps "123" from starting with one.
std::string Culture::Group(const std::string& digits) const {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out += groupSeparator;
        }
        out.push_back(digits[i]);
    }
    return out;
}

std::string Culture::FormatN0(std::int64_t value) const {
    return FormatNumber(value, 0);
}

std::string Culture::FormatNumber(std::int64_t value, int decimals) const {
    decimals = std::clamp(decimals, 0, 15);
    std::string text = (value < 0 ? negativeSign : std::string()) + Group(Magnitude(value));
    if (decimals > 0) {
        text += decimalSeparator + std::string(static_cast<std::size_t>(decimals), '0');
    }
    return text;
}

std::string Culture::FormatNumber(double value, int decimals) const {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? negativeSign + "Infinity" : "Infinity";
    }
    decimals = std::clamp(decimals, 0, 15);
    // Print more digits than a double can hold beyond the rounding place, so the digit after it tells exactly
    // whether the value lies at or past the midpoint; then round half away from zero by hand.
    const int extra = 30;
    const int precision = decimals + extra;
    // The largest double has 309 integer digits, so 400 characters beyond the precision leave room
    // for them, the point and the terminator.
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 400);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, std::fabs(value));
    std::string printed(buffer.data());
    const std::size_t point = printed.find('.');
    // The point is left out so that a carry can run from the decimals straight into the integer
    // part.
    std::string digits =
        printed.substr(0, point) + printed.substr(point + 1, static_cast<std::size_t>(decimals));
    const char next = printed[point + 1 + static_cast<std::size_t>(decimals)];
    if (next >= '5') {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            // The carry ran past the first digit: 999.995 with 2 decimals has digits "99999",
            // which become "00000" and then "100000", shown as "1,000.00".
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
        }
    }
    // Measured after rounding, because the carry may have added a digit.
    const std::size_t intLength = digits.size() - static_cast<std::size_t>(decimals);
    std::string text = Group(digits.substr(0, intLength));
    if (decimals > 0) {
        text += decimalSeparator + digits.substr(intLength);
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return value < 0 && !zero ? negativeSign + text : text;
}

}  // namespace Tovu::Engine

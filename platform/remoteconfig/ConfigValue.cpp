/*
 * Converts the text of a configuration value to a bool, a whole number or a floating-point number,
 * and names its source. The numeric conversions share one sign helper and accept a text only when
 * it is consumed to its last character.
 */
#include "platform/remoteconfig/ConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace Tovu::Platform {

const char* ConfigValueSourceName(ConfigValueSource source) {
    switch (source) {
        case ConfigValueSource::Static:
            return "static";
        case ConfigValueSource::Default:
            return "default";
        case ConfigValueSource::Remote:
            return "remote";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

bool ConfigValue::asBool() const {
    std::string lower = stringValue;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

namespace {

// Where the number's own text starts: after a leading "+", which the conversions below do not take. Null
// when a second sign follows it ("+-5" is no number).
const char* AfterPlus(const char* begin, const char* end) {
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && (*begin == '-' || *begin == '+')) {
            return nullptr;
        }
    }
    return begin;
}

}  // namespace

long long ConfigValue::asLong() const {
    const char* end = stringValue.data() + stringValue.size();
    const char* begin = AfterPlus(stringValue.data(), end);
    if (begin == nullptr) {
        return 0;
    }
    long long value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Requiring ptr == end turns "12.5" and "12abc" into 0, not 12. A number out of range sets ec,
    // and a lone "+" leaves an empty range; both give 0 too.
    return ec == std::errc() && ptr == end && begin != end ? value : 0;
}

double ConfigValue::asDouble() const {
    const char* end = stringValue.data() + stringValue.size();
    const char* begin = AfterPlus(stringValue.data(), end);
    if (begin == nullptr) {
        return 0.0;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // std::from_chars accepts "inf" and "nan" as numbers, so the finite check is what turns them
    // into 0.0. "1e400" already fails through ec.
    return ec == std::errc() && ptr == end && begin != end && std::isfinite(value) ? value : 0.0;
}

}  // namespace Tovu::Platform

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
    return "unknown";
}

bool ConfigValue::asBool() const {
    std::string lower = stringValue;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

long long ConfigValue::asLong() const {
    const char* begin = stringValue.data();
    const char* end = begin + stringValue.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    long long value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && begin != end ? value : 0;
}

double ConfigValue::asDouble() const {
    const char* begin = stringValue.data();
    const char* end = begin + stringValue.size();
    if (begin != end && *begin == '+') {
        ++begin;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && begin != end && std::isfinite(value) ? value : 0.0;
}

}  // namespace Tovu::Platform

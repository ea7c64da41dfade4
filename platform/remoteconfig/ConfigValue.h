#pragma once

#include <string>

namespace Tovu::Platform {

// Where a configuration value comes from: no value at all (Static: an empty text), the defaults the game
// set, or the remote values activated last.
enum class ConfigValueSource { Static, Default, Remote };

const char* ConfigValueSourceName(ConfigValueSource source);

// One configuration value: always a text, with the conversions the hosted service offers. A conversion of a
// text that does not fit gives the type's zero (false, 0, 0.0) rather than failing.
struct ConfigValue {
    std::string stringValue;
    ConfigValueSource source = ConfigValueSource::Static;

    // True for "1", "true", "t", "yes", "y", "on" (any letter case); false for anything else.
    bool asBool() const;
    // A whole number in base 10 (an optional sign, digits only, in range); 0 otherwise.
    long long asLong() const;
    // A finite decimal number; 0 otherwise.
    double asDouble() const;

    bool operator==(const ConfigValue&) const = default;
};

}  // namespace Tovu::Platform

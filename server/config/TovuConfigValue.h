#pragma once

#include <string>

#include "platform/remoteconfig/ConfigValue.h"

namespace Tovu::Services {

// One current remote-configuration value, kept for inspection.
struct TovuConfigValue {
    std::string key;
    std::string stringValue;
    Platform::ConfigValueSource source = Platform::ConfigValueSource::Static;

    bool operator==(const TovuConfigValue&) const = default;
};

}  // namespace Tovu::Services

#pragma once

#include <optional>
#include <string>

#include "engine/data/Json.h"
#include "server/config/AppTrackingTransparencyLocations.h"

namespace Tovu::AppTracking {

// Remote configuration "app_tracking_transparency_config": whether and where to ask for tracking consent.
struct AppTrackingTransparencyConfigData {
    static constexpr const char* RemoteConfigKey = "app_tracking_transparency_config";

    bool isEnabled = false;
    // The location's member name ("PreLogin" or "PostLogin"), as the JSON carries it.
    std::string location;

    TOVU_JSON_RECORD(AppTrackingTransparencyConfigData, (isEnabled), (location))

    // The location, or nothing when the text names none.
    std::optional<AppTrackingTransparencyLocations> Location() const {
        return ParseAppTrackingTransparencyLocation(location);
    }
};

}  // namespace Tovu::AppTracking

#pragma once

#include <optional>
#include <string_view>

namespace Tovu::AppTracking {

// Where the tracking consent is asked for.
enum class AppTrackingTransparencyLocations { PreLogin = 0, PostLogin = 1 };

// The member's name, as the remote configuration writes it.
constexpr const char* AppTrackingTransparencyLocationName(AppTrackingTransparencyLocations location) {
    return location == AppTrackingTransparencyLocations::PreLogin ? "PreLogin" : "PostLogin";
}

// The location of a member name; nothing for another text.
constexpr std::optional<AppTrackingTransparencyLocations> ParseAppTrackingTransparencyLocation(
    std::string_view name) {
    if (name == "PreLogin") {
        return AppTrackingTransparencyLocations::PreLogin;
    }
    if (name == "PostLogin") {
        return AppTrackingTransparencyLocations::PostLogin;
    }
    return std::nullopt;
}

}  // namespace Tovu::AppTracking

/*
 * Carries one notification switch to the server as JSON: which type is meant and whether it is on.
 */
#pragma once

#include <string>
#include <utility>

#include "engine/data/Json.h"

namespace Tovu::Notifications {

// The body of "/settings/notifications/update".
struct UpdateNotificationSettingsRequest {
    std::string notificationType;  // "general" or "action"
    bool isOn = false;

    UpdateNotificationSettingsRequest() = default;
    // The text is taken by value and moved, so a temporary argument is not copied.
    UpdateNotificationSettingsRequest(std::string type, bool on)
        : notificationType(std::move(type)), isOn(on) {}

    TOVU_JSON_RECORD(UpdateNotificationSettingsRequest, (notificationType), (isOn))
};

}  // namespace Tovu::Notifications

#pragma once

#include "engine/data/Json.h"

namespace Tovu::Notifications {

// The reply of "/settings/notifications/update"; it carries nothing.
struct UpdateNotificationSettingsResponse {
    TOVU_JSON_RECORD(UpdateNotificationSettingsResponse)
};

}  // namespace Tovu::Notifications

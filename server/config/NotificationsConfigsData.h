#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/Json.h"

namespace Tovu::Notifications {

// The notification settings of remote configuration "notifications_configs"; absent members read as false,
// 0 or none.
struct NotificationsConfigsData {
    bool enabled = false;                         // push and local notifications are set up at all
    std::vector<std::string> enabledChannelsIds;  // channel ids that may be registered ("general", "action")
    std::int32_t ftueDeserterTimeSec = 0;         // tutorial-deserter notification delay; 0 or less: off
    std::int32_t idleTimeSec = 0;                 // idle notification delay; 0 or less: off
    std::int32_t idleMinSpin = 0;                 // the idle notification needs a spin balance above this
    bool incomeNotificationEnabled = false;
    bool spinsRefilledNotificationEnabled = false;

    TOVU_JSON_RECORD(NotificationsConfigsData, (enabled), (enabledChannelsIds), (ftueDeserterTimeSec),
                     (idleTimeSec), (idleMinSpin), (incomeNotificationEnabled),
                     (spinsRefilledNotificationEnabled))
};

}  // namespace Tovu::Notifications

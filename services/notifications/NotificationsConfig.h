#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "server/config/IConfigService.h"
#include "server/config/NotificationsConfigsData.h"

namespace Tovu::Notifications {

// The notification settings from remote configuration. A plain service object: the bootstrapper makes one
// with nothing set and registers it; the notification start-up loads it. Until a record has loaded every
// query answers false or 0.
class NotificationsConfig : public Core::ServiceLocator::IGameService {
public:
    static constexpr const char* NotificationsConfigsKey = "notifications_configs";

    std::optional<NotificationsConfigsData> configsData;

    NotificationsConfig() = default;

    // Reads "notifications_configs" through the locator's IConfigService (a missing or unreadable value
    // leaves none) and resolves; a failure of the read itself (no configuration service) is logged and
    // rejects.
    Engine::Promise<> Load();
    Engine::Promise<> Load(const Services::IConfigService& config);

    bool IsEnabled() const;
    bool IsChannelEnabled(const std::string& channelId) const;
    std::int32_t GetFtueDeserterInterval() const;
    bool IsFtueDeserterNotificationEnabled() const;
    std::int32_t GetIdleInterval() const;
    bool IsIdleNotificationEnabled() const;
    std::int32_t GetIdleMinSpins() const;
    bool IsIncomeNotificationEnabled() const;
    bool IsSpinsRefilledNotificationEnabled() const;
};
TOVU_SERVICE_NAME(NotificationsConfig)

}  // namespace Tovu::Notifications

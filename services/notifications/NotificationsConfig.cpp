/*
 * Caches one record of notification settings and answers questions about it. Load fills
 * configsData, and the queries read that optional, falling back to false or 0 while it is empty.
 * The deserter and idle notifications are switched by their intervals rather than by flags. The
 * other queries do not consult IsEnabled, so IsIncomeNotificationEnabled can be true while
 * IsEnabled is false.
 */
#include "services/notifications/NotificationsConfig.h"

#include <algorithm>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Notifications {

using Core::Logger::TovuLogger;

Engine::Promise<> NotificationsConfig::Load() {
    try {
        // A failed lookup is caught here and a failed read inside the overload, so callers see
        // either one as a rejected promise.
        return Load(
            *Services::ServiceLocator::Require<Services::IConfigService>("remote configuration service"));
    } catch (...) {
        TovuLogger::Error(std::current_exception());
        return Engine::Promise<>::Rejected(std::current_exception());
    }
}

Engine::Promise<> NotificationsConfig::Load(const Services::IConfigService& config) {
    TovuLogger::Log("Loading notifications config");
    try {
        // An empty result replaces an earlier record and turns the queries off, yet the promise
        // still resolves. If the read throws, the earlier record stays.
        configsData = config.GetValue<NotificationsConfigsData>(NotificationsConfigsKey);
    } catch (...) {
        TovuLogger::Error(std::current_exception());
        return Engine::Promise<>::Rejected(std::current_exception());
    }
    TovuLogger::Log("Notifications Config cached successfully");
    return Engine::Promise<>::Resolved();
}

bool NotificationsConfig::IsEnabled() const {
    // The optional is tested first because reading through an empty one is undefined behaviour.
    return configsData && configsData->enabled;
}

bool NotificationsConfig::IsChannelEnabled(const std::string& channelId) const {
    if (!configsData) {
        return false;
    }
    const auto& ids = configsData->enabledChannelsIds;
    // The id must match exactly, including case, and an empty list enables no channel.
    return std::find(ids.begin(), ids.end(), channelId) != ids.end();
}

std::int32_t NotificationsConfig::GetFtueDeserterInterval() const {
    // A result of 0 can mean either that no record is loaded or that the record holds 0.
    return configsData ? configsData->ftueDeserterTimeSec : 0;
}

bool NotificationsConfig::IsFtueDeserterNotificationEnabled() const {
    // An interval of 3600 gives true. A negative one is returned unchanged by the getter but
    // counts as off here.
    return GetFtueDeserterInterval() > 0;
}

std::int32_t NotificationsConfig::GetIdleInterval() const {
    return configsData ? configsData->idleTimeSec : 0;
}

bool NotificationsConfig::IsIdleNotificationEnabled() const {
    return GetIdleInterval() > 0;
}

std::int32_t NotificationsConfig::GetIdleMinSpins() const {
    return configsData ? configsData->idleMinSpin : 0;
}

bool NotificationsConfig::IsIncomeNotificationEnabled() const {
    return configsData && configsData->incomeNotificationEnabled;
}

bool NotificationsConfig::IsSpinsRefilledNotificationEnabled() const {
    return configsData && configsData->spinsRefilledNotificationEnabled;
}

}  // namespace Tovu::Notifications

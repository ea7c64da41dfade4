/*
 * Logs the warnings for a listener or action registered twice or removed while absent, so the
 * template header needs no logger include.
 */
#include "core/events/ChannelRegistrations.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Core::Events::Detail {

void WarnAlreadyRegistered(const std::string& text) {
    Logger::TovuLogger::Warn("listener " + text + " is already registered");
}

void WarnNotRegistered(const std::string& text) {
    Logger::TovuLogger::Warn("listener " + text + " is not registered and can't be removed");
}

}  // namespace Tovu::Core::Events::Detail

#pragma once

#include <memory>
#include <string>

#include "core/analytics/AnalyticEvent.h"

namespace Tovu::Analytics {

// Reaches the registered AnalyticsDispatcher from anywhere, for senders that do not hold it.
class AnalyticsExtensions {
public:
    AnalyticsExtensions() = delete;

    // Sends the event through the dispatcher registered in the service locator. Before the locator exists the
    // event is dropped; without a registered dispatcher the locator's error line is written and the event is
    // dropped. Never throws.
    static void SendAnalyticsEvent(const std::shared_ptr<Events::AnalyticEvent>& event);

    // SendAnalyticsEvent(AnalyticsEventFactory::CreateTechEvent(className, stepName)).
    static void SendTechStep(const std::string& className, const std::string& stepName);
};

}  // namespace Tovu::Analytics

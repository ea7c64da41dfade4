#pragma once

#include <memory>

#include "core/analytics/AnalyticEvent.h"

namespace Tovu::Analytics {

namespace Services {
class AnalyticsDispatcher;
}

// Reaches the registered AnalyticsDispatcher from anywhere, for senders that do not hold it.
class AnalyticsExtensions {
public:
    AnalyticsExtensions() = delete;

    // Sends the event through the dispatcher registered in the service locator. Before the locator exists the
    // event is dropped; without a registered dispatcher the locator's error line is written and the event is
    // dropped. Never throws.
    static void SendAnalyticsEvent(const std::shared_ptr<Events::AnalyticEvent>& event);

    // The dispatcher registered in the service locator: null, silently, before the locator exists; null, with
    // the locator's error line, when none is registered. Never throws.
    static std::shared_ptr<Services::AnalyticsDispatcher> FindDispatcher();
};

}  // namespace Tovu::Analytics

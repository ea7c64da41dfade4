#include "core/analytics/AnalyticsExtensions.h"

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Analytics {

std::shared_ptr<Services::AnalyticsDispatcher> AnalyticsExtensions::FindDispatcher() {
    const auto locator = ::Tovu::Services::ServiceLocator::Current();
    if (!locator) {
        return nullptr;
    }
    try {
        return locator->Get<Services::AnalyticsDispatcher>();
    } catch (...) {
        // The locator has written its line about the missing registration; analytics never stops a sender.
        return nullptr;
    }
}

void AnalyticsExtensions::SendAnalyticsEvent(const std::shared_ptr<Events::AnalyticEvent>& event) {
    if (!event) {
        return;
    }
    if (const auto dispatcher = FindDispatcher()) {
        dispatcher->SendAnalyticEvent(event);
    }
}

}  // namespace Tovu::Analytics

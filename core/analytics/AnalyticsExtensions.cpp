#include "core/analytics/AnalyticsExtensions.h"

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/AnalyticsEventFactory.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"

namespace Tovu::Analytics {

void AnalyticsExtensions::SendAnalyticsEvent(const std::shared_ptr<Events::AnalyticEvent>& event) {
    const auto locator = ::Tovu::Services::ServiceLocator::Current();
    if (!locator || !event) {
        return;
    }
    std::shared_ptr<Services::AnalyticsDispatcher> dispatcher;
    try {
        dispatcher = locator->Get<Services::AnalyticsDispatcher>();
    } catch (...) {
        // The locator has written its line about the missing registration; analytics never stops a sender.
        return;
    }
    dispatcher->SendAnalyticEvent(event);
}

void AnalyticsExtensions::SendTechStep(const std::string& className, const std::string& stepName) {
    SendAnalyticsEvent(Events::AnalyticsEventFactory::CreateTechEvent(className, stepName));
}

}  // namespace Tovu::Analytics

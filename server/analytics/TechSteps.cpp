/*
 * Builds the event from the two texts and passes it straight on to the common analytics sender,
 * keeping no state.
 */
#include "server/analytics/TechSteps.h"

#include "core/analytics/AnalyticsExtensions.h"
#include "server/analytics/AnalyticsEventFactory.h"

namespace Tovu::Analytics {

void TechSteps::Send(const std::string& className, const std::string& stepName) {
    AnalyticsExtensions::SendAnalyticsEvent(
        Events::AnalyticsEventFactory::CreateTechEvent(className, stepName));
}

}  // namespace Tovu::Analytics

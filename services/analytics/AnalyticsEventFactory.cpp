/*
 * Builds an event for one step from a class name and a step name, in that order, and leaves
 * sending it to the caller.
 */
#include "services/analytics/AnalyticsEventFactory.h"

namespace Tovu::Analytics::Events {

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTechEvent(const std::string& className,
                                                                      const std::string& stepName) {
    auto event = std::make_shared<AnalyticEvent>(Events::TechStepEvent);
    event->AddData(TechStepClassKey, className);
    event->AddData(TechStepNameKey, stepName);
    return event;
}

}  // namespace Tovu::Analytics::Events

#pragma once

#include <string>

namespace Tovu::Analytics {

// Reports a step of start-up, sign-in or a service as a "tech_step" event, through the dispatcher registered
// in the service locator. Dropped before the locator exists; never throws.
class TechSteps {
public:
    TechSteps() = delete;

    // AnalyticsExtensions::SendAnalyticsEvent(AnalyticsEventFactory::CreateTechEvent(className, stepName)).
    // className is the sender's full type name with its namespace ("Tovu.Services.AuthService") or a fixed
    // class name; stepName a fixed text of the sender.
    static void Send(const std::string& className, const std::string& stepName);
};

}  // namespace Tovu::Analytics

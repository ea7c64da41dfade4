#include "core/analytics/AnalyticsEventFactory.h"

#include "engine/base/Exception.h"
#include "platform/crashlog/SecretRedactor.h"

namespace Tovu::Analytics::Events {

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateTechEvent(const std::string& className,
                                                                      const std::string& stepName) {
    auto event = std::make_shared<AnalyticEvent>(Events::TechStepEvent);
    event->AddData(TechStepClassKey, className);
    event->AddData(TechStepNameKey, stepName);
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateErrorEvent(const std::exception_ptr& exception) {
    std::string message;
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const Engine::Exception& failure) {
            message = failure.Message();
        } catch (const std::exception& failure) {
            message = failure.what();
        } catch (...) {
        }
    }
    auto event = std::make_shared<AnalyticEvent>(Events::ErrorEvent);
    event->AddData(ErrorMessageKey, Platform::SecretRedactor::Redact(message));
    return event;
}

std::shared_ptr<AnalyticEvent> AnalyticsEventFactory::CreateSpinEvent(bool isAutoSpin) {
    auto event = std::make_shared<AnalyticEvent>(Events::SpinPressed);
    event->AddData(IsAutoKey, std::string(isAutoSpin ? "true" : "false"));
    return event;
}

}  // namespace Tovu::Analytics::Events

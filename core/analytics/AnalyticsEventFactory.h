#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/analytics/AnalyticEvent.h"

namespace Tovu::Analytics::Events {

// Makes the game's analytics events. Stateless; every creator returns a new event.
class AnalyticsEventFactory {
public:
    AnalyticsEventFactory() = delete;

    // Event names, exactly as the analytics services receive them.
    struct Events {
        // A step of start-up, sign-in or a service, reported by the class that takes it.
        static constexpr const char* TechStepEvent = "tech_step";
        // A failure the error handling showed to the player.
        static constexpr const char* ErrorEvent = "error_event";
        // A spin started, by a press or by auto-spin.
        static constexpr const char* SpinPressed = "spin_pressed";
    };
    // Parameter keys.
    static constexpr const char* TechStepClassKey = "tech_step_class";
    static constexpr const char* TechStepNameKey = "tech_step_name";
    static constexpr const char* ErrorMessageKey = "error_message";
    static constexpr const char* IsAutoKey = "is_auto";

    // "tech_step" with "tech_step_class" = className (the sender's full type name, or a fixed class name) and
    // "tech_step_name" = stepName. Step names never carry secrets: they are fixed texts of the senders.
    static std::shared_ptr<AnalyticEvent> CreateTechEvent(const std::string& className,
                                                          const std::string& stepName);
    // "error_event" with "error_message" = the failure's own message (empty without one). A message can
    // quote what a server or a sign-in sent, so anything shaped like a token is masked before it leaves.
    static std::shared_ptr<AnalyticEvent> CreateErrorEvent(const std::exception_ptr& exception);
    // "spin_pressed" with "is_auto" = "true" or "false".
    static std::shared_ptr<AnalyticEvent> CreateSpinEvent(bool isAutoSpin);
};

}  // namespace Tovu::Analytics::Events

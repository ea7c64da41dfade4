#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"

namespace Tovu::Analytics::Utils {

// Sits on a button and sends an analytics event named EventName, with no parameters of its own, on every
// click (the analytics bridge adds the common properties). A button without an event name logs the error
// "No event name in Analytic button" on each click and sends nothing.
class AnalyticsButton : public Engine::Behaviour {
public:
    static constexpr const char* kNoEventNameError = "No event name in Analytic button";

    // ---- Set on the template, or by SetEventName.
    std::string EventName;

    void SetEventName(const std::string& eventName) { EventName = eventName; }
    // Sends the event now, through the dispatcher registered in the service locator.
    void SendEvent();

protected:
    // Listens to the button on the same object, when there is one.
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Button> button_;
};

}  // namespace Tovu::Analytics::Utils

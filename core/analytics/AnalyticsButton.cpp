/*
 * Ties a button's clicks to one named analytics event, from subscribing in Awake to unsubscribing
 * in OnDestroy.
 */
#include "core/analytics/AnalyticsButton.h"

#include <memory>

#include "core/analytics/AnalyticEvent.h"
#include "core/analytics/AnalyticsExtensions.h"
#include "core/logger/TovuLogger.h"

namespace Tovu::Analytics::Utils {

void AnalyticsButton::Awake() {
    button_ = GetComponent<Engine::Button>();
    // Without a button there is nothing to subscribe to, but SendEvent can still be called
    // directly.
    if (button_) {
        button_->onClick.Add(this, &AnalyticsButton::SendEvent);
    }
}

void AnalyticsButton::OnDestroy() {
    if (button_) {
        // Otherwise the button could call a destroyed object.
        button_->onClick.RemoveAll(this);
    }
}

void AnalyticsButton::SendEvent() {
    if (EventName.empty()) {
        Core::Logger::TovuLogger::Error(kNoEventNameError);
        return;
    }
    AnalyticsExtensions::SendAnalyticsEvent(std::make_shared<Events::AnalyticEvent>(EventName));
}

}  // namespace Tovu::Analytics::Utils

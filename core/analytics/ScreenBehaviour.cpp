/*
 * Turns a component's enable and disable callbacks into screen-open and screen-close reports,
 * looking the dispatcher up anew each time so that finding none just skips the report.
 */
#include "core/analytics/ScreenBehaviour.h"

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/AnalyticsExtensions.h"

namespace Tovu::Analytics::Utils {

void ScreenBehaviour::OnEnable() {
    if (const auto dispatcher = AnalyticsExtensions::FindDispatcher()) {
        dispatcher->SendScreenOpenEvent(screen, screenType);
    }
}

void ScreenBehaviour::OnDisable() {
    if (const auto dispatcher = AnalyticsExtensions::FindDispatcher()) {
        dispatcher->SendScreenCloseEvent(screen, screenType);
    }
}

}  // namespace Tovu::Analytics::Utils

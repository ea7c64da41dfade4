/*
 * Reads the tracking-consent record and answers a login by starting a consent routine that ends at
 * once. HandleLoginEvent takes the location from the record Init stored, and falls back to
 * PostLogin when there is none, so it also works before Init. Both the handler and OnDestroy end
 * the subscription, so the shared channel does not go on calling a destroyed component.
 */
#include "services/tracking/AppTrackingTransparencyService.h"

#include "core/logger/TovuLogger.h"

namespace Tovu::Tracking {

using Core::Logger::TovuLogger;

void AppTrackingTransparencyService::Init(std::shared_ptr<Services::IConfigService> configService) {
    try {
        if (!configService) {
            // Thrown inside the try, so a missing service takes the same logged path as a failed
            // read.
            throw Engine::ArgumentNullException("No remote configuration service was given");
        }
        appTrackingTransparencyConfigData =
            configService->GetValue<AppTracking::AppTrackingTransparencyConfigData>(
                AppTracking::AppTrackingTransparencyConfigData::RemoteConfigKey);
    } catch (...) {
        // When the read throws, the assignment is not reached and an earlier record stays in
        // place.
        TovuLogger::Error(std::current_exception(), std::string(kInitFailed));
    }
}

void AppTrackingTransparencyService::HandleLoginEvent(const std::any&) {
    TovuLogger::Log("Login - requesting authorization tracking");
    // The handler can also be called directly, without a subscription, so it checks before
    // removing one.
    if (loginEvent && loginEvent->IsRegistered(this, &AppTrackingTransparencyService::HandleLoginEvent)) {
        loginEvent->UnregisterListener(this, &AppTrackingTransparencyService::HandleLoginEvent);
    }
    const auto location =
        appTrackingTransparencyConfigData ? appTrackingTransparencyConfigData->Location() : std::nullopt;
    StartRoutine(RequestAuthorizationTracking(
        location.value_or(AppTracking::AppTrackingTransparencyLocations::PostLogin)));
}

Engine::Routine AppTrackingTransparencyService::RequestAuthorizationTracking(
    AppTracking::AppTrackingTransparencyLocations) {
    // The consent request belongs to platforms that require one; there is nothing to ask here.
    co_return;
}

void AppTrackingTransparencyService::OnDestroy() {
    StopAllRoutines();
    // Nothing in this build subscribes the handler, so only a subscription that exists is ended.
    if (loginEvent && loginEvent->IsRegistered(this, &AppTrackingTransparencyService::HandleLoginEvent)) {
        loginEvent->UnregisterListener(this, &AppTrackingTransparencyService::HandleLoginEvent);
    }
}

}  // namespace Tovu::Tracking

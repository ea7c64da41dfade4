#pragma once

#include <any>
#include <memory>
#include <optional>

#include "core/events/GameEventArg.h"
#include "engine/async/Routine.h"
#include "engine/scene/Behaviour.h"
#include "server/config/AppTrackingTransparencyConfigData.h"
#include "server/config/IConfigService.h"

namespace Tovu::Tracking {

// The remote setting that says whether and where to ask for tracking consent. This build never asks: it only
// reads the setting, the prompt is never due and the consent request ends at once. A component of the
// loading scene; the loading controller calls Init once remote configuration is applied.
class AppTrackingTransparencyService : public Engine::Behaviour {
public:
    static constexpr const char* kInitFailed = "Failed init of AppTrackingTransparencyService";

    // The shared login channel (set by the scene builder).
    std::shared_ptr<Core::Events::GameEventArg> loginEvent;
    // The record of "app_tracking_transparency_config"; none until Init, and none when it is missing or does
    // not read.
    std::optional<AppTracking::AppTrackingTransparencyConfigData> appTrackingTransparencyConfigData;

    // Reads the record through `configService`; any failure (no service among them) is logged, never thrown.
    void Init(std::shared_ptr<Services::IConfigService> configService);
    bool ShouldPromptUser() const { return false; }
    // The login channel's handler: stops listening and starts the (empty) consent request.
    void HandleLoginEvent(const std::any& value);
    Engine::Routine RequestAuthorizationTracking(AppTracking::AppTrackingTransparencyLocations location);

protected:
    void OnDestroy() override;
};

}  // namespace Tovu::Tracking

#pragma once

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"

namespace Tovu::Haptics {

// Short impacts of three strengths for moments the player should feel (a screen shake, a bomb hit). Calls
// never fail towards the caller and do nothing while the player has haptics switched off.
class IHapticsService : public Core::ServiceLocator::IGameService {
public:
    virtual void HeavyImpact() = 0;
    virtual void MediumImpact() = 0;
    virtual void LightImpact() = 0;
};
TOVU_SERVICE_NAME(IHapticsService)

}  // namespace Tovu::Haptics

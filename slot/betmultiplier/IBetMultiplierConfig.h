#pragma once

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "server/config/BetMultiplierConfigData.h"

namespace Tovu::Slot::BetMultiplier {

// Where the bet button takes its steps and super bet level from.
class IBetMultiplierConfig : public Core::ServiceLocator::IGameService {
public:
    // Always a configuration with at least one step whose multiplier is 1 or more.
    virtual BetMultiplierConfigData GetBetMultiplierConfigData() = 0;
};
TOVU_SERVICE_NAME(IBetMultiplierConfig)

}  // namespace Tovu::Slot::BetMultiplier

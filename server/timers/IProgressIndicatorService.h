#pragma once

#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"

namespace Tovu::Timers {

// Starts and stops the blocking progress indicator by a string id ("dummy", "error_refresh", "Purchase",
// "collectMapBonus").
class IProgressIndicatorService : public Core::ServiceLocator::IGameService {
public:
    virtual void StartIndicator(const std::string& id) = 0;
    virtual void StopIndicator(const std::string& id) = 0;
};
TOVU_SERVICE_NAME(IProgressIndicatorService)

}  // namespace Tovu::Timers

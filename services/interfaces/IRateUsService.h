#pragma once

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "server/config/RateUsConfig.h"

namespace Tovu::Services {

// The rate-us prompt: whether it is due, the player's answers, and the store review.
class IRateUsService : public Core::ServiceLocator::IGameService {
public:
    // Chooses the review implementation.
    virtual void Init() = 0;
    // The popup appeared.
    virtual void RateUsPopupShown() = 0;
    virtual bool CanShowRateUsPopup() = 0;
    // The player chose "later".
    virtual void Postpone() = 0;
    // The player chose to rate.
    virtual void ShowNativeRateUs() = 0;
    virtual const RateUs::RateUsConfig& DefaultConfig() const = 0;
};
TOVU_SERVICE_NAME(IRateUsService)

}  // namespace Tovu::Services

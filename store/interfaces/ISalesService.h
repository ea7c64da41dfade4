#pragma once

#include <string>
#include <vector>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "server/records/store/SpecialOfferData.h"
#include "server/records/store/SpecialOfferLocations.h"

namespace Tovu::Services {

// The special-offer service: shows the cached active offers of a place in the game, caches the offers'
// asset packs and keeps them cached as the offers change. Main thread only.
class ISalesService : public Core::ServiceLocator::IGameService {
public:
    // Registers UnregisterFromModelUpdates on the restart channel; called once at start-up.
    virtual void Init() = 0;
    // The special offers of a location (all, or only the active ones).
    virtual std::vector<Store::SpecialOfferData> GetSpecialOfferForLocation(
        Store::SpecialOfferLocations location, bool activeOnly) = 0;
    // Shows the offer that best covers the coins missing for `cost`.
    virtual Engine::Promise<> ShowOutOfCoinsOffer(Store::SpecialOfferLocations location, bool activeOnly,
                                                  long long cost, bool showConnectWithFacebookPopup,
                                                  bool skipBundle) = 0;
    // Caches the asset packs of all active offers, one after another.
    virtual Engine::Promise<> CacheSaleBundles() = 0;
    // Caches the offer packs again whenever the offers change / stops doing so.
    virtual void RegisterToModelUpdates() = 0;
    virtual void UnregisterFromModelUpdates() = 0;
    // Shows the cached active offers of the location one after another and stops after the first purchase;
    // resolves when they are done, at once when there is none or the store is not initialised.
    virtual Engine::Promise<> ShowOfferPopups(Store::SpecialOfferLocations location) = 0;
    // Shows the entry offer of that name.
    virtual Engine::Promise<> ShowOfferPopupWithName(const std::string& offerName) = 0;
};
TOVU_SERVICE_NAME(ISalesService)

}  // namespace Tovu::Services

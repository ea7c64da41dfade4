#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "server/data/ClaimedReward.h"
#include "server/data/RewardItem.h"

namespace Tovu::Services {

// The in-app purchase manager over the platform store, validating every purchase with the game server.
class IBillingManager : public Core::ServiceLocator::IGameService {
public:
    // Takes the purchase catalogue of the sign-in reply (package id -> store product id); resolves once the
    // store has been asked to initialise.
    virtual Engine::Promise<> Init(const std::map<std::string, std::string>& packages) = 0;
    // A real-money purchase; resolves with what the server granted. A reply without rewards fails it.
    virtual Engine::Promise<std::vector<Rewards::ClaimedReward>> BuyItem(const std::string& packageId) = 0;
    // A purchase paid with coins.
    virtual Engine::Promise<Rewards::RewardItemList> BuyIGCItem(const std::string& itemId) = 0;
    virtual bool IsInitialized() const = 0;
};
TOVU_SERVICE_NAME(IBillingManager)

}  // namespace Tovu::Services

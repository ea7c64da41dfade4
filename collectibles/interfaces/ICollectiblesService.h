#pragma once

#include "collectibles/interfaces/CollectiblesServiceState.h"
#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"

namespace Tovu::Services {

// The card album service as the start-up, flow and reward code reach it.
class ICollectiblesService : public Core::ServiceLocator::IGameService {
public:
    // Loads the album texts from remote configuration and stores them.
    virtual void LoadConfigs() = 0;
    virtual Collectibles::CollectiblesServiceState GetState() const = 0;
    // The album is active and a "welcomePack" reward with a claim token waits for a claim.
    virtual bool ShouldShowWelcomeScreen() const = 0;
    // Unless the album is disabled, caches the set packs one after another; failures are logged.
    virtual Engine::Promise<> CacheBundles() = 0;
};
TOVU_SERVICE_NAME(ICollectiblesService)

}  // namespace Tovu::Services

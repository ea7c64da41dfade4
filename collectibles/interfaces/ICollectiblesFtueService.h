#pragma once

#include "collectibles/interfaces/CollectiblesFtueLocation.h"
#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "engine/scene/Transform.h"

namespace Tovu::Services {

// The album's one-time tutorial steps.
class ICollectiblesFtueService : public Core::ServiceLocator::IGameService {
public:
    // Runs the step of the location once (the album must be active and a parent given); resolves when it has
    // finished, or at once when no step runs.
    virtual Engine::Promise<> EnterStepForLocation(Collectibles::CollectiblesFtueLocation location,
                                                   Engine::Transform* stepParent) = 0;
    virtual bool IsLocationComplete(Collectibles::CollectiblesFtueLocation location) const = 0;
    // Loads the finished locations from the stored settings; called once at start-up.
    virtual void Init() = 0;
};
TOVU_SERVICE_NAME(ICollectiblesFtueService)

}  // namespace Tovu::Services

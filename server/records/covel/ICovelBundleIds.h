#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceLocator.h"
#include "core/services/ServiceName.h"
#include "server/data/Target.h"

namespace Tovu::Covel {

// The asset-pack ids of the covels by covel id: what the records of another player's covel (an attack's or a
// loot's target) need to name the packs their screens load. The covel service is filed under this name as
// well as its own, so records below the features can reach it. Main thread only.
class ICovelBundleIds : public Core::ServiceLocator::IGameService {
public:
    // The pack id of the covel with that id; empty when the covel is not on the map.
    virtual std::string GetCovelBundleId(const std::string& covelId) const = 0;
};
TOVU_SERVICE_NAME(ICovelBundleIds)

// The pack id of the target's covel, through the registered covel service; empty when there is no target, its
// covel is not named, or no covel service is registered (the transition then loads the player's own covel).
inline std::string TargetCovelBundleId(const std::optional<Services::API::Response::Target>& target) {
    if (!target || !target->covel) {
        return {};
    }
    const auto ids = Services::ServiceLocator::TryGetS<ICovelBundleIds>();
    return ids ? ids->GetCovelBundleId(target->covel->id) : std::string();
}

}  // namespace Tovu::Covel

#pragma once

#include "core/services/IGameService.h"
#include "core/services/IInitializable.h"
#include "core/services/ServiceName.h"
#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "server/data/RewardItem.h"

namespace Tovu::Services {

// Campaign bonus links: a campaign waits from the moment its link arrives until it is claimed. Init (called
// once by the bootstrapper, after the deep-link service's) starts listening for links.
class BonusLinkService : public Core::ServiceLocator::IGameService,
                         public Core::ServiceLocator::IInitializable {
public:
    // Raised when a bonus link with a campaign arrives.
    virtual Engine::Event<>& BonusLinkReceivedEvent() = 0;
    // A campaign is waiting.
    virtual bool HasBonusLink() const = 0;
    // Claims the waiting campaign. Rejects with Campaigns::Exception::BonusLinkException (4001 when none is
    // waiting, else the server's refusal code) or with the server call's failure.
    virtual Engine::Promise<Rewards::RewardItemList> CollectReward() = 0;
};
TOVU_SERVICE_NAME(BonusLinkService)

}  // namespace Tovu::Services
